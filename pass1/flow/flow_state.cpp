// The one instance of the path checks' per-function state and its reset.
#include "pass1/flow/flow_state.h"

namespace pass1 {

flow_function_state flow;
flow_unit_state flow_unit;

void reset_flow_state() { flow = flow_function_state{}; }

void reset_flow() {
    reset_flow_state();
    flow_unit = flow_unit_state{};
}

}  // namespace pass1
