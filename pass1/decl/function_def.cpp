// Function definitions.
#include "pass1/decl/function_def.h"

#include "pass1/decl/symbols.h"

namespace pass1 {

symbol* current_function;
uint8_t in_function;

const char* current_function_name() {
    return in_function && current_function ? current_function->name : nullptr;
}

}  // namespace pass1
