// The reset of the report layer, for reset_pass1_state.
#pragma once

namespace pass1 {

// Settings, warning switches, diagnostic counters and output handles back
// to their defaults.  The report_context hooks stay as installed.
void reset_report_layer();

}  // namespace pass1
