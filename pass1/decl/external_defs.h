// External definitions: one call reads one file-scope declaration or
// function definition.
#pragma once

namespace pass1 {

void external_declaration();

// Skips tokens from `token` (already read) until the end of input, `;`, `{`
// or `}`, which is pushed back; string literals are read through.
void skip_to_separator(int token);

}  // namespace pass1
