// The declaration parser's state and its reset.
#include "pass1/decl/decl_state.h"

#include "pass1/decl/scope_checks.h"
#include "pass1/decl/specifiers.h"
#include "pass1/decl/symbols.h"
#include "pass1/decl/typedef_names.h"
#include "pass1/report/diagnostics.h"

namespace pass1 {

decl_state decl;

// The depth is not raised on this path, so a caller that gets false must not call leave_nesting.
bool nesting_exceeded() {
    if (!decl.nesting_reported) report(msg::type_too_complicated);
    decl.nesting_reported = true;
    return false;
}

void reset_decl_state() {
    decl = decl_state{};
    // The marker and carry_out live outside decl, so the assignment above does not clear their
    // links to the last run's symbols.
    ellipsis_marker = symbol{};
    carry_out = nullptr;
    reset_typedef_names();
}

}  // namespace pass1
