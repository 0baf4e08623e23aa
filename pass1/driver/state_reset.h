// The state of every part of pass1 back to its start.
#pragma once

namespace pass1 {

// Puts the global state of every part of pass1 back to where a fresh
// process starts: the report layer (settings, switches, counters, output
// handles), the driver's own, the preprocessor (files still open on the
// include stack are closed), the heap (keeping its arena), the pools and the
// declaration modules.  pass1_main calls it first.
void reset_pass1_state();

}  // namespace pass1
