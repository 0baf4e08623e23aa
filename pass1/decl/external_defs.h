// External definitions: one call reads one file-scope declaration or
// function definition.
#pragma once
#include <cstdint>

namespace pass1 {

void external_declaration();

// Skips tokens from `token` (already read) until the end of input, `;`, `{`
// or `}`, which is pushed back; string literals are read through.
void skip_to_separator(int token);

// Skips a balanced run of tokens, where a reader gives up past the nesting
// bound: up to the end of input, a `;` or `,` outside the brackets of the
// run, or the `)`, `]` or `}` that closes a bracket opened before it, which
// is left unread.  The readers that wait further out then find their own
// closing token.  Iterative, so any nesting costs no stack.
void skip_balanced();

// Ends a pass of a parser loop (the statements of a block, the file-scope
// declarations) that must move on: when no token was
// taken since `mark` (tokens_taken), the token the pass stopped at is
// dropped, unless it is the end of input or `list_end` (`}` for a body),
// which end the loop.
void move_on_from(int64_t mark, int list_end);

// A token that, after a function declarator at file scope, begins its
// definition: `{`, a keyword, or a typedef name (old-style declarations).
bool starts_function_body(int t);

}  // namespace pass1
