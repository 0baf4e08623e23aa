// Function definitions.
#include "pass1/decl/function_def.h"

symbol* current_function;
uint8_t in_function;

const char* current_function_name() {
    // Filled in with the symbol record: the function's name while in_function.
    return nullptr;
}
