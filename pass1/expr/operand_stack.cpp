// The shared operand stack (see the header).
#include "pass1/expr/operand_stack.h"

#include "pass1/report/diagnostics.h"
#include "pass1/preproc/preprocessed_output.h"

namespace pass1 {

void expression_too_complex() {
    report_fatal(msg::expression_too_complex);
    preprocess_fatal_exit(1);
}

void grow_operand_stack() {
    // An empty store gets 64 slots and a full one doubles, 64 to 128, keeping the operands already
    // stacked.
    size_t size = expr.operand_store.size();
    expr.operand_store.resize(size < 64 ? 64 : size * 2);
    // Resizing may move the slots, so the pointer that pushes and pops use is taken afresh.
    expr.operand_stack = expr.operand_store.data();
    expr.operand_room = int(expr.operand_store.size());
}

}  // namespace pass1
