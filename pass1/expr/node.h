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
#include "pass1/preproc/codes.h"

namespace pass1 {

struct symbol;
struct node;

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
    int64_t ival;      // an integer constant: a long long uses all 64 bits, the others 32
    double fval;
    const char* text;  // Ntr3 of a constant made from an enumerator: its name
};

// -v in the 64 bits of a constant, wrapping for the most negative value.
inline int64_t negated_value(int64_t v) { return int64_t(0 - uint64_t(v)); }

struct node {
    uint8_t op;
    uint8_t sub;       // storage byte of a leaf; class and address mode after simplify
    int16_t cost;      // register need (bits 0-5), call inside (bit 6); before
                       // simplify, the depth of an operator node's tree
    deriv_cell* deriv; // for a string literal: the cell holding its length
    type_desc type;    // case/default keep a 32-bit value, a label its number
    int32_t line;
    struct strct* strct;
    node_operand Ntr1;
    node_operand Ntr2;
    node_operand Ntr3;
    node* next;        // next statement of a list
    uint8_t freed;     // 1 while on the free list
    uint8_t parens;    // how often the parser saw it in parentheses (up to 2)
};

// The depth of a tree that simplify has not walked yet, counted as the
// walks over trees recurse: they loop down the chain of first operands
// and recurse into second ones, so a left-nested chain (a + b + c ...,
// p->q->r ..., argument lists) costs one level however long it is.  0 for a
// leaf; for an operator node the larger of its first operand's depth and
// one more than its second's (make_node keeps it in the cost field, and
// ends the run as too complex rather than build a tree deeper than
// nesting_limit).
inline int tree_depth(const node* n) {
    if (!n || (n->op < op_attr_count && (op_attr[n->op] & oa_leaf))) return 0;
    return n->cost;
}

// Constructors.  Each takes a zeroed record stamped with the current line.
node* make_node(int op, const type_desc& type, deriv_cell* deriv,
                struct strct* st, node* first, node* second);
node* make_icon(int64_t value, uint16_t type_word);
node* make_fcon(double value, uint16_t type_word);
node* make_leaf(symbol* s);
node* make_stmt(int code, node* first = nullptr, node* second = nullptr,
                node* third = nullptr);

}  // namespace pass1
