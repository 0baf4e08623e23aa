// Function definitions.
#include "pass1/decl/function_def.h"

#include "pass1/decl/symbols.h"

namespace pass1 {

function_def_state fdef;

const char* current_function_name() {
    return fdef.in_function && fdef.current_function ? fdef.current_function->name : nullptr;
}

void reset_function_def() { fdef = function_def_state{}; }

}  // namespace pass1
