// The evaluation-order check: a variable modified and also used elsewhere in
// one expression without a sequence point between ("evaluation order
// undefined").  The same walk counts operators and operands for the
// function metrics and releases the nodes below the root.
#pragma once
#include <array>
#include <cstdint>

#include "pass1/expr/expr_state.h"
#include "pass1/expr/node.h"

namespace pass1 {


// Checks the simplified tree, reports at the root's line, releases every
// node below the root (the caller releases the root).
void eval_check(node* root);

// Releases a tree, root included (null: nothing).
void release_tree(node* root);

}  // namespace pass1
