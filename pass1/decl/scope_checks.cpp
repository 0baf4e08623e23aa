// End-of-scope usage checks.  At the end of the unit every file-scope static
// that nothing read is reported: declared but never used, or only assigned.
#include "pass1/decl/scope_checks.h"

#include "pass1/decl/symbols.h"
#include "pass1/report/diagnostics.h"
#include "pass1/report/settings.h"

void final_static_checks(symbol* s) {
    if (!warn_on(sw_nus) || report_mode == 1 || s->kind != kind_static) return;
    if (s->flags & sf_used) return;
    if (s->flags & sf_assigned)
        diag_warning_at(s->line, 183, s->name);  // "static '%s' assigned to but not used"
    else
        diag_warning_at(s->line, 107, s->name);  // "static '%s' declared but not used"
}
