// Break handling: interrupts set a flag instead of ending the process.
#pragma once

void install_break_handlers();
