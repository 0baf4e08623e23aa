// Break handling: interrupts set a flag instead of ending the process.
#pragma once
#include <cstdint>

namespace pass1 {

// Set by a break; the run polls it and ends with 255.  reset_pass1_state
// clears it.
extern volatile uint8_t interrupted;

void install_break_handlers();
void reset_break_flag();  // interrupted = 0

}  // namespace pass1
