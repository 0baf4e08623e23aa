// Constant folding of two-operand operators.  With both operands constant
// the value is computed in the target's arithmetic (16-bit int, 32-bit
// long, 64-bit long long, as the nodes' types say); with one constant of a telling value
// (-1, 0, 1, 2) the table cantab gives an algebraic rule (x * 1 is x,
// x | -1 is -1, u < 0 is a constant unsigned comparison ...).
#pragma once
#include <cstdint>

namespace pass1 {

struct node;

// Class of a constant node: 0 for -1, 1 for 0, 2 for 1, 3 for 2, 4 any other
// value; -1 when the node is no constant.
int const_class(const node* n);

// Row of cantab for a node's operator (-1: not folded by the table).
int cantab_row(const node* n);
extern const int8_t cantab[18][10];

// Folds node n with simplified operands l and r; 1 when n was replaced.
int bin_fold_node(node* n, node* l, node* r, int cost);

// The target's integer operations on 32-bit values, defined for every input
// (wrapping, shifts by the width or more, the most negative value by -1).
int32_t target_div(int32_t a, int32_t b);
int32_t target_mod(int32_t a, int32_t b);
int32_t target_shl(int32_t a, int32_t count);
int32_t target_sar(int32_t a, int32_t count);

}  // namespace pass1
