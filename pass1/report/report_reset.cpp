// Every module of the report layer back to its start, in one call.
#include "pass1/report/report_reset.h"

#include "pass1/report/diagnostics.h"
#include "pass1/report/finding_channel.h"
#include "pass1/report/output_handles.h"
#include "pass1/report/settings.h"
#include "pass1/report/suppressions.h"
#include "pass1/report/warning_switches.h"

namespace pass1 {

void reset_report_layer() {
    reset_settings();
    reset_diagnostics();
    reset_warning_switches();
    reset_output_handles();
    reset_finding_channel();
    reset_suppressions();
}

}  // namespace pass1
