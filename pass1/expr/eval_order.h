// The evaluation-order check: a variable modified and also used elsewhere in
// one expression without a sequence point between ("evaluation order
// undefined").  The same walk counts operators and operands for the
// function metrics and releases the nodes below the root.
#pragma once
#include <array>
#include <cstdint>

#include "pass1/expr/node.h"

namespace pass1 {

struct expression_counts {
    std::array<int32_t, op_attr_count> per_operator;
    int32_t operators;
    int32_t operands;
    int32_t distinct_operands;
};
extern expression_counts expr_counts;  // for the metrics; reset per function
void reset_expression_counts();

// Checks the simplified tree, reports at the root's line, releases every
// node below the root (the caller releases the root).
void eval_check(node* root);

// Releases a tree, root included (null: nothing).
void release_tree(node* root);

}  // namespace pass1
