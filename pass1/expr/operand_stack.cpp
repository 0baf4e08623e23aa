// The shared operand stack (see the header).
#include "pass1/expr/operand_stack.h"

#include "pass1/report/diagnostics.h"
#include "pass1/preproc/preprocessed_output.h"

namespace pass1 {

node* operand_stack[operand_room];
int operand_sp;
int operand_base;

void push_operand(node* n) {
    if (operand_sp >= operand_room) {
        report(msg::expression_too_complex);
        preprocess_fatal_exit(1);
    }
    operand_stack[operand_sp++] = n;
}

node* pop_operand() {
    if (operand_sp <= operand_base) return nullptr;
    return operand_stack[--operand_sp];
}

}  // namespace pass1
