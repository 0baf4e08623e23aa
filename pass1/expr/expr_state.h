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
    // Each parse_expr call owns the entries from operand_base up.  They
    // live in operand_store, which grows as expressions nest; operand_stack
    // and operand_room are its data and size.
    std::vector<node*> operand_store;
    node** operand_stack;
    int operand_room;
    int operand_sp;
    int operand_base;
    // Walks over trees (simplify, the evaluation-order check) go into
    // first operands by recursion while walk_depth is below nesting_limit
    // and along the rest of a left-nested chain in a loop, keeping the
    // nodes to come back up to on walk_stack (walk_spine).
    int walk_depth;
    std::vector<node*> walk_stack;
    // Type names being read inside expressions: their array bounds are
    // expressions again.
    int type_name_depth;
    // Set while an initializer is read (the const checks are off); cleared
    // when the outermost of initializer_depth levels ends.
    uint8_t in_initialiser;
    int initializer_depth;
    // Above 0 while simplify walks an operand that is never evaluated.
    int unevaluated_depth;
    expression_counts counts;  // for the metrics
    // sizeof operators built so far: the identical-branch check leaves
    // branches alone whose constants sizeof made (sizes of different
    // types may agree).
    int32_t sizeof_count;
    // What `...` stands for inside an expression: an extern pointer to void.
    symbol ellipsis;
};
extern expression_state expr;

// The nodes a walk over a tree has gone down through and is to come back
// up to, last in first out: the first few in the walk's own frame (nearly
// every chain is that short), the rest on expr.walk_stack.
class walk_spine {
public:
    void push(node* n) {
        if (count_ < own_slots) own_[count_] = n;
        else expr.walk_stack.push_back(n);
        count_++;
    }
    node* pop() {
        if (--count_ < own_slots) return own_[count_];
        node* n = expr.walk_stack.back();
        expr.walk_stack.pop_back();
        return n;
    }
    bool empty() const { return count_ == 0; }

private:
    static constexpr int own_slots = 8;
    node* own_[own_slots];
    int count_ = 0;
};

void reset_expression_state();

}  // namespace pass1
