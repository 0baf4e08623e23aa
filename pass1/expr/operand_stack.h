// The operand stack of the expression parser, shared with build_op (which
// pops the operands of each operator and pushes its result), the
// array-to-pointer decay and the return statement.  Each parse_expr call
// owns the slots above the base it started from, so a constant expression
// read in the middle of another (an array bound inside a cast) stacks its
// operands above the outer ones.
#pragma once

#include "pass1/expr/expr_state.h"

namespace pass1 {

struct node;

// Reports "expression too complex" and ends the run (exit 1): an
// expression nested past nesting_limit.
[[noreturn]] void expression_too_complex();

// Makes room for more operands.
void grow_operand_stack();

// push and pop run for every operand of every operator, so they are inline.
inline void push_operand(node* n) {
    if (expr.operand_sp >= expr.operand_room) grow_operand_stack();
    expr.operand_stack[expr.operand_sp++] = n;
}
// Null when the current expression has no operand left.
inline node* pop_operand() {
    if (expr.operand_sp <= expr.operand_base) return nullptr;
    return expr.operand_stack[--expr.operand_sp];
}
inline int operand_count() { return expr.operand_sp - expr.operand_base; }

}  // namespace pass1
