// Expression and statement nodes.  One record type serves both: operators
// with their operands, leaves (names, constants, string literals) and the
// shallow statement nodes.  The type fields (deriv, type, line, strct) match
// those of a symbol, so the type operations treat both alike.  op_attr gives
// each operator code its operand count, lvalue and floating-point rules,
// associativity and binding precedence.
#pragma once
#include <array>
#include <cstdint>

#include "pass1/decl/types.h"

namespace pass1 {

struct symbol;
struct node;

// Expression operator codes; where a token exists the code is its token code.
constexpr int op_subscript = 4;  // never kept
constexpr int op_colon = 8;  // the two alternatives of ?:
constexpr int op_arg = 9;  // argument separator
constexpr int op_cast = 11;  // never kept
constexpr int op_type_name = 12;  // op of a symbol travelling as a type name
constexpr int op_ptr_diff = 13;  // pointer difference scaled by the element size
constexpr int op_offset_char = 14;  // integer-to-offset conversions, scaled
constexpr int op_offset_short = 15;
constexpr int op_offset_int = 16;
constexpr int op_offset_long = 17;
constexpr int op_name = 20;
constexpr int op_icon = 21;
constexpr int op_string = 22;
constexpr int op_fcon = 23;
constexpr int op_lcon = 25;
constexpr int op_released_name = 26;  // leaf whose symbol simplify releases
constexpr int op_reg_name = 27;
constexpr int op_simple_leaf = 28;  // after simplify
constexpr int op_pre_inc = 30;
constexpr int op_pre_dec = 31;
constexpr int op_post_inc = 32;
constexpr int op_post_dec = 33;
constexpr int op_address = 35;
constexpr int op_indirect = 36;
constexpr int op_dot = 39;  // never kept
constexpr int op_add = 40;
constexpr int op_sub = 41;
constexpr int op_mul = 42;
constexpr int op_div = 43;
constexpr int op_mod = 44;
constexpr int op_shr = 45;
constexpr int op_shl = 46;
constexpr int op_and = 47;
constexpr int op_or = 48;
constexpr int op_xor = 49;
constexpr int op_arrow = 52;  // never kept
constexpr int op_andand = 53;
constexpr int op_oror = 54;
constexpr int op_eq = 60;
constexpr int op_ne = 61;
constexpr int op_le = 62;
constexpr int op_lt = 63;
constexpr int op_ge = 64;
constexpr int op_gt = 65;
constexpr int op_ule = 66;
constexpr int op_ult = 67;
constexpr int op_uge = 68;
constexpr int op_ugt = 69;
constexpr int op_add_assign = 70;
constexpr int op_sub_assign = 71;
constexpr int op_mul_assign = 72;
constexpr int op_div_assign = 73;
constexpr int op_mod_assign = 74;
constexpr int op_shr_assign = 75;
constexpr int op_shl_assign = 76;
constexpr int op_and_assign = 77;
constexpr int op_or_assign = 78;
constexpr int op_xor_assign = 79;
constexpr int op_assign = 82;
constexpr int op_negate_self = 103;  // x *= -1 folded
constexpr int op_complement_self = 104;  // x ^= -1 folded
constexpr int op_comma = 114;
constexpr int op_question = 115;
constexpr int op_sizeof = 116;  // never kept
constexpr int op_call = 117;
constexpr int op_call_no_args = 118;  // parser-internal
constexpr int op_conv_first = 120;  // arithmetic conversions 120-161
constexpr int op_conv_last = 161;
constexpr int op_not = 162;
constexpr int op_neg = 163;
constexpr int op_compl = 164;
constexpr int op_bit_extract = 165;

// Statement codes (keyword codes where a keyword exists).
constexpr int st_empty = 0;
constexpr int st_label = 58;
constexpr int st_goto = 170;
constexpr int st_return = 171;
constexpr int st_if = 172;
constexpr int st_while = 173;
constexpr int st_switch = 175;
constexpr int st_case = 176;
constexpr int st_break = 177;
constexpr int st_continue = 178;
constexpr int st_do = 179;
constexpr int st_default = 180;
constexpr int st_for = 181;
constexpr int st_asm = 182;

// Bits of an op_attr word.
constexpr int oa_binary = 0x0001;  // has Ntr2
constexpr int oa_lvalue = 0x0002;  // (left) operand must be an lvalue
constexpr int oa_compare = 0x0004;  // comparison
constexpr int oa_assign = 0x0008;
constexpr int oa_left_integral = 0x0010;  // left (or only) operand not floating
constexpr int oa_right_integral = 0x0020;  // right operand not floating
constexpr int oa_commutative = 0x0040;
constexpr int oa_right_assoc = 0x0080;
constexpr int oa_leaf = 0x0100;
constexpr int oa_arith_result = 0x8000;
constexpr int op_attr_count = 166;  // codes 0..165
extern const std::array<uint16_t, op_attr_count> op_attr;  // by operator code
// Binding precedence (bits 9-14); 0 for codes outside the table.
inline int op_precedence(int code) {
    return code >= 0 && code < op_attr_count ? (op_attr[code] >> 9) & 0x3F : 0;
}
inline bool op_is_binary(int code) {
    return code >= 0 && code < op_attr_count && (op_attr[code] & oa_binary);
}

// One operand field.  fval is the value of a floating constant.
union node_operand {
    node* tn;
    symbol* sym;
    int32_t ival;
    double fval;
    const char* text;  // Ntr3 of a constant made from an enumerator: its name
};

struct node {
    uint8_t op;
    uint8_t sub;       // storage byte of a leaf; class and address mode after simplify
    int16_t cost;      // register need (bits 0-5), call inside (bit 6)
    deriv_cell* deriv; // for a string literal: the cell holding its length
    type_desc type;    // case/default keep a 32-bit value, a label its number
    int32_t line;
    struct strct* strct;
    node_operand Ntr1;
    node_operand Ntr2;
    node_operand Ntr3;
    node* next;        // next statement of a list
    uint8_t freed;     // 1 while on the free list
};

// Constructors.  Each takes a zeroed record stamped with the current line.
node* make_node(int op, const type_desc& type, deriv_cell* deriv,
                struct strct* st, node* first, node* second);
node* make_icon(int32_t value, uint16_t type_word);
node* make_fcon(double value, uint16_t type_word);
node* make_leaf(symbol* s);
node* make_stmt(int code, node* first = nullptr, node* second = nullptr,
                node* third = nullptr);

}  // namespace pass1
