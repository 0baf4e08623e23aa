// Function definitions: the function being defined, which diagnostics name,
// and the reading of a definition after its declarator.
#pragma once
#include <cstdint>

namespace pass1 {

struct symbol;

// The function being defined, which diagnostics name.
struct function_def_state {
    symbol* current_function;             // null outside a definition
    const char* current_name;             // its name, kept apart: the record may be
                                          // released by a scope closing in error recovery
    uint8_t in_function;                  // set from the end of the declarator to the end of the body
};
extern function_def_state fdef;

void reset_function_def();

// Name of the function being defined, or null when none (or not in_function).
const char* current_function_name();

// What a return statement must deliver: operator 20, the function's type
// without its function derivation, and its strct.
struct node;
extern node return_value;

// The definition of current_function: old-style argument declarations,
// argument offsets, the body.
void function_definition();

// Offsets and checks of the arguments; 4 plus the bytes of all arguments.
int32_t set_up_arguments();

}  // namespace pass1
