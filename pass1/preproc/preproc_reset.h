// The reset of the preprocessor and the lexer, for reset_pass1_state.
#pragma once

namespace pass1 {

// Closes the files still open on the include stack, then puts source
// input, conditionals, #if evaluation, #pragma state, the -E output, the
// macro table, macro expansion and the lexer back to their start.  Call it
// before the heap is emptied: the include stack lives there.
void reset_preprocessor();

}  // namespace pass1
