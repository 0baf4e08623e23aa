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

struct symbol;
struct node;

// Expression operator codes; where a token exists the code is its token code.
enum op_code : uint8_t {
    op_subscript = 4,        // never kept
    op_colon = 8,            // the two alternatives of ?:
    op_arg = 9,              // argument separator
    op_cast = 11,            // never kept
    op_type_name = 12,       // op of a symbol travelling as a type name
    op_ptr_diff = 13,        // pointer difference scaled by the element size
    op_offset_char = 14,     // integer-to-offset conversions, scaled
    op_offset_short = 15,
    op_offset_int = 16,
    op_offset_long = 17,
    op_name = 20,
    op_icon = 21,
    op_string = 22,
    op_fcon = 23,
    op_lcon = 25,
    op_released_name = 26,   // leaf whose symbol simplify releases
    op_reg_name = 27,
    op_simple_leaf = 28,     // after simplify
    op_pre_inc = 30, op_pre_dec = 31, op_post_inc = 32, op_post_dec = 33,
    op_address = 35,
    op_indirect = 36,
    op_dot = 39,             // never kept
    op_add = 40, op_sub = 41, op_mul = 42, op_div = 43, op_mod = 44,
    op_shr = 45, op_shl = 46, op_and = 47, op_or = 48, op_xor = 49,
    op_arrow = 52,           // never kept
    op_andand = 53, op_oror = 54,
    op_eq = 60, op_ne = 61, op_le = 62, op_lt = 63, op_ge = 64, op_gt = 65,
    op_ule = 66, op_ult = 67, op_uge = 68, op_ugt = 69,
    op_add_assign = 70, op_sub_assign = 71, op_mul_assign = 72,
    op_div_assign = 73, op_mod_assign = 74, op_shr_assign = 75,
    op_shl_assign = 76, op_and_assign = 77, op_or_assign = 78,
    op_xor_assign = 79,
    op_assign = 82,
    op_negate_self = 103,    // x *= -1 folded
    op_complement_self = 104,// x ^= -1 folded
    op_comma = 114,
    op_question = 115,
    op_sizeof = 116,         // never kept
    op_call = 117,
    op_call_no_args = 118,   // parser-internal
    op_conv_first = 120,     // arithmetic conversions 120-161
    op_conv_last = 161,
    op_not = 162,
    op_neg = 163,
    op_compl = 164,
    op_bit_extract = 165,
};

// Statement codes (keyword codes where a keyword exists).
enum stmt_code : uint8_t {
    st_empty = 0,
    st_label = 58,
    st_goto = 170,
    st_return = 171,
    st_if = 172,
    st_while = 173,
    st_switch = 175,
    st_case = 176,
    st_break = 177,
    st_continue = 178,
    st_do = 179,
    st_default = 180,
    st_for = 181,
    st_asm = 182,
};

// Bits of an op_attr word.
enum op_attr_bits : uint16_t {
    oa_binary = 0x0001,        // has Ntr2
    oa_lvalue = 0x0002,        // (left) operand must be an lvalue
    oa_compare = 0x0004,       // comparison
    oa_assign = 0x0008,
    oa_left_integral = 0x0010, // left (or only) operand not floating
    oa_right_integral = 0x0020,// right operand not floating
    oa_commutative = 0x0040,
    oa_right_assoc = 0x0080,
    oa_leaf = 0x0100,
    oa_arith_result = 0x8000,
};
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
    int16_t line;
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
