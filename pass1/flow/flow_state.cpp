// The one instance of the path checks' per-function state and its reset.
#include "pass1/flow/flow_state.h"

namespace pass1 {

flow_function_state flow;

void reset_flow_state() { flow = flow_function_state{}; }

}  // namespace pass1
