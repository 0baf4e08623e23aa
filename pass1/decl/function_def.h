// Function definitions: the function being defined, which diagnostics name.
#pragma once
#include <cstdint>

namespace pass1 {

struct symbol;

// The function being defined, which diagnostics name.
struct function_def_state {
    symbol* current_function;             // null outside a definition
    uint8_t in_function;                  // set from the end of the declarator to the end of the body
};
extern function_def_state fdef;

void reset_function_def();

// Name of the function being defined, or null when none (or not in_function).
const char* current_function_name();

}  // namespace pass1
