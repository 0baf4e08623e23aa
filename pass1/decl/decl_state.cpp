// The declaration parser's state and its reset.
#include "pass1/decl/decl_state.h"

#include "pass1/decl/scope_checks.h"
#include "pass1/decl/specifiers.h"
#include "pass1/decl/symbols.h"
#include "pass1/decl/typedef_names.h"

namespace pass1 {

decl_state decl;

void reset_decl_state() {
    decl = decl_state{};
    ellipsis_marker = symbol{};
    carry_out = nullptr;
    reset_typedef_names();
}

}  // namespace pass1
