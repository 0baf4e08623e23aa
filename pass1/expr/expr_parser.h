// The expression parser: an operator-precedence parser over the
// precedences of op_attr.  Each reduced operator goes to build_op, which
// checks it and pushes the typed node.
#pragma once
#include <cstdint>

namespace pass1 {

struct node;

// Modes of parse_expr.
constexpr int expr_statement = 0;    // statements: two operands in a row read as a + b
constexpr int expr_initialiser = 1;  // a ',' outside brackets ends the expression
constexpr int expr_constant = 2;     // as initializers

// The root of the tree, or null after a syntax error (then the tokens up
// to the next ';', '{' or '}' have been skipped).  The token that ended the
// expression is in the push-back slot.
node* parse_expr(int mode);

// An integer constant expression (array bounds, bit-field widths,
// enumerator values, case labels, #if and #elif): parsed in the constant
// mode, simplified so that it folds, and released.  Its value, or 0 after
// "constant required".
int32_t const_expr();


}  // namespace pass1
