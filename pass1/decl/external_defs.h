// External definitions: one call reads one file-scope declaration or
// function definition.
#pragma once

namespace pass1 {

void external_declaration();

// Skips tokens from `token` (already read) until the end of input, `;`, `{`
// or `}`, which is pushed back; string literals are read through.
void skip_to_separator(int token);

// A token that, after a function declarator at file scope, begins its
// definition: `{`, a keyword, or a typedef name (old-style declarations).
bool starts_function_body(int t);

}  // namespace pass1
