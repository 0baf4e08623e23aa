// The shared operand stack (see the header).
#include "pass1/expr/operand_stack.h"

#include "pass1/report/diagnostics.h"
#include "pass1/preproc/preprocessed_output.h"

namespace pass1 {

void operand_stack_full() {
    report_fatal(msg::expression_too_complex);
    preprocess_fatal_exit(1);
}

}  // namespace pass1
