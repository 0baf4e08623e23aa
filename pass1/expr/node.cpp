// Expression and statement nodes: the operator attribute table and the
// constructors every part uses to make nodes.
//
// op_attr drives the expression parser (precedence, associativity) and the
// operator checks (lvalue and floating-point rules, comparisons,
// assignments); make_node reads it to decide whether a node keeps a second
// operand, so a conversion or unary node never carries a stray Ntr2.
#include "pass1/expr/node.h"

#include <array>

#include "pass1/decl/record_pools.h"
#include "pass1/decl/symbols.h"
#include "pass1/expr/operand_stack.h"
#include "pass1/report/nesting_limit.h"

namespace pass1 {

namespace {

struct attr_range {
    int first, last;
    uint16_t attr;
};

// Every code not listed is 0.
constexpr attr_range attr_ranges[] = {
    {4, 4, 0x3C00},     // [
    {5, 5, 0x0400},     // ]
    {6, 6, 0x3E00},     // (
    {7, 7, 0x0400},     // )
    {8, 8, 0x1881},     // :
    {9, 9, 0x0E01},     // argument separator
    {10, 10, 0x0001},
    {11, 11, 0x3881},   // cast
    {13, 16, 0x0001},   // pointer difference, scaled offsets
    {20, 23, 0x0100},   // leaves
    {25, 28, 0x0100},
    {30, 33, 0x3883},   // ++ --
    {35, 35, 0x3882},   // &
    {36, 36, 0x3890},   // *
    {39, 39, 0x3C01},   // .
    {40, 40, 0xB041},   // +
    {41, 41, 0xB001},   // -
    {42, 42, 0xB441},   // *
    {43, 44, 0xB401},   // / %
    {45, 46, 0xAC31},   // >> <<
    {47, 47, 0x2271},   // &
    {48, 48, 0x1E71},   // |
    {49, 49, 0x2071},   // ^
    {50, 50, 0x0001},
    {52, 52, 0x3C01},   // ->
    {53, 53, 0x1C01},   // &&
    {54, 54, 0x1A01},   // ||
    {60, 61, 0x2445},   // == !=
    {62, 69, 0x2845},   // relational, signed and unsigned
    {70, 74, 0x148B},   // += -= *= /= %=
    {75, 79, 0x14AB},   // >>= <<= &= |= ^=
    {80, 81, 0x0009},
    {82, 82, 0x148B},   // =
    {83, 106, 0x0009},
    {110, 113, 0x2241},
    {114, 114, 0x0E01}, // ,
    {115, 115, 0x9881}, // ?
    {116, 116, 0x3880}, // sizeof
    {117, 117, 0x3C01}, // call
    {118, 118, 0x3C00}, // call without arguments
    {162, 162, 0x3880}, // !
    {163, 163, 0xB880}, // unary -
    {164, 164, 0x3890}, // ~
    {165, 165, 0x0001}, // bit-field extract
};

constexpr std::array<uint16_t, op_attr_count> make_op_attr() {
    std::array<uint16_t, op_attr_count> t{};
    for (const attr_range& r : attr_ranges)
        for (int code = r.first; code <= r.last; code++) t[code] = r.attr;
    return t;
}
}  // namespace

const std::array<uint16_t, op_attr_count> op_attr = make_op_attr();

node* make_node(int op, const type_desc& type, deriv_cell* deriv, struct strct* st,
                node* first, node* second) {
    node* n = node_new();
    if (!n) return nullptr;
    n->op = uint8_t(op);
    n->sub = 0;
    n->type = type;
    n->deriv = deriv;
    n->strct = st;
    n->Ntr1.tn = first;
    n->Ntr2.tn = op_is_binary(op) ? second : nullptr;
    // The operands' cost fields hold their depths: 0 in a leaf, which no
    // walk has reached yet.  A tree deeper than nesting_limit is never
    // built: the run ends as too complex.  A string literal's first operand
    // is its symbol, not a node.
    if (!(op_attr[n->op] & oa_leaf)) {
        int d = n->Ntr2.tn ? n->Ntr2.tn->cost + 1 : 1;
        if (first && first->cost > d) d = first->cost;
        if (d > nesting_limit) expression_too_complex();
        n->cost = int16_t(d);
    }
    return n;
}

node* make_icon(int64_t value, uint16_t type_word) {
    node* n = node_new();
    if (!n) return nullptr;
    n->op = op_icon;
    set_type_word(n->type, type_word);
    n->Ntr1.ival = value;
    return n;
}

node* make_fcon(double value, uint16_t type_word) {
    node* n = node_new();
    if (!n) return nullptr;
    n->op = op_fcon;
    set_type_word(n->type, type_word);
    n->Ntr1.fval = value;
    return n;
}

node* make_leaf(symbol* s) {
    node* n = node_new();
    if (!n) return nullptr;
    n->op = s->kind == kind_register ? op_reg_name : op_name;
    n->type = s->type;
    n->deriv = s->deriv;
    n->strct = s->strct;
    n->Ntr1.sym = s;
    n->sub = (type_word(s->type) & tw_deriv) == tw_pointer ? 0 : s->kind;
    return n;
}

node* make_stmt(int code, node* first, node* second, node* third) {
    node* n = node_new();
    if (!n) return nullptr;
    n->op = uint8_t(code);
    n->Ntr1.tn = first;
    n->Ntr2.tn = second;
    n->Ntr3.tn = third;
    return n;
}

}  // namespace pass1
