// Break handling: interrupts set a flag instead of ending the process.
#pragma once

namespace pass1 {

void install_break_handlers();

}  // namespace pass1
