// End-of-scope usage checks.  At the end of the unit every file-scope static
// that nothing read is reported: declared but never used, or only assigned.
#include "pass1/decl/scope_checks.h"

#include "pass1/decl/symbols.h"
#include "pass1/report/diagnostics.h"

namespace pass1 {

void final_static_checks(symbol* s) {
    if (!warn_on(sw_nus) || current_report_mode() == 1 || s->kind != kind_static) return;
    if (s->flags & sf_used) return;
    if (s->flags & sf_assigned)
        report_at(s->line, msg::static_assigned_but_not_used, s->name);
    else
        report_at(s->line, msg::static_declared_but_not_used, s->name);
}

}  // namespace pass1
