// The mutable state of the expression checker, in one place: the operand
// stack that the parser, build_op and the decays share, the flags that
// relax or silence checks (initializers, operands never evaluated), and the
// operator and operand counts for the function metrics.
// reset_expression_state() puts it back to the start of a run.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "pass1/decl/symbols.h"
#include "pass1/expr/node.h"

namespace pass1 {

struct expression_counts {
    std::array<int32_t, op_attr_count> per_operator;
    int32_t operators;
    int32_t operands;
    int32_t distinct_operands;
};

struct expression_state {
    // Each parse_expr call owns the entries from operand_base up; the
    // vector grows as expressions nest (its size is the room, operand_sp
    // the use).
    std::vector<node*> operand_stack;
    int operand_sp;
    int operand_base;
    // The nodes of a left-nested chain that a walk over a tree (simplify,
    // the evaluation-order check, release) has gone down and is to come
    // back up; each walk owns the entries above the size it found.
    std::vector<node*> walk_stack;
    // parse_expr calls in progress: a type name inside an expression reads
    // its array bounds with parse_expr again.
    int parse_depth;
    // Set while an initializer is read (the const checks are off); cleared
    // when the outermost of initializer_depth levels ends.
    uint8_t in_initialiser;
    int initializer_depth;
    // Above 0 while simplify walks an operand that is never evaluated.
    int unevaluated_depth;
    expression_counts counts;  // for the metrics
    // What `...` stands for inside an expression: an extern pointer to void.
    symbol ellipsis;
};
extern expression_state expr;

void reset_expression_state();

}  // namespace pass1
