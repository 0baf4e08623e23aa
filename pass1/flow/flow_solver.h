// The fixed point of the facts over a function's control-flow graph; the
// reports of each block's last walk there are those said.
#pragma once

namespace pass1 {

// Runs the path checks over the graph the recorder built (flow).
void run_flow_checks();

}  // namespace pass1
