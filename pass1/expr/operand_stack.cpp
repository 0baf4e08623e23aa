// The shared operand stack (see the header).
#include "pass1/expr/operand_stack.h"

#include "pass1/report/diagnostics.h"
#include "pass1/preproc/preprocessed_output.h"

namespace pass1 {

void push_operand(node* n) {
    if (expr.operand_sp >= operand_room) {
        report(msg::expression_too_complex);
        preprocess_fatal_exit(1);
    }
    expr.operand_stack[expr.operand_sp++] = n;
}

node* pop_operand() {
    if (expr.operand_sp <= expr.operand_base) return nullptr;
    return expr.operand_stack[--expr.operand_sp];
}

}  // namespace pass1
