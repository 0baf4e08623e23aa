// The reset of the declaration modules, for reset_pass1_state.
#pragma once

namespace pass1 {

// Record pools, symbol table, type handles and the function being defined
// back to their start.
void reset_declarations();

}  // namespace pass1
