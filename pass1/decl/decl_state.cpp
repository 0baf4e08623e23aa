// The declaration parser's state and its reset.
#include "pass1/decl/decl_state.h"

#include "pass1/decl/scope_checks.h"
#include "pass1/decl/specifiers.h"
#include "pass1/decl/symbols.h"
#include "pass1/decl/typedef_names.h"
#include "pass1/report/diagnostics.h"
#include "pass1/report/nesting_limit.h"

namespace pass1 {

decl_state decl;

bool enter_nesting() {
    if (decl.nesting_depth < nesting_limit) {
        decl.nesting_depth++;
        return true;
    }
    if (!decl.nesting_reported) report(msg::type_too_complicated);
    decl.nesting_reported = true;
    return false;
}

void leave_nesting() {
    if (--decl.nesting_depth == 0) decl.nesting_reported = false;
}

void reset_decl_state() {
    decl = decl_state{};
    ellipsis_marker = symbol{};
    carry_out = nullptr;
    reset_typedef_names();
}

}  // namespace pass1
