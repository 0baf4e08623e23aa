// Every module of the declaration layer back to its start, in one call.
#include "pass1/decl/decl_reset.h"

#include "pass1/decl/decl_state.h"
#include "pass1/decl/function_def.h"
#include "pass1/decl/metrics.h"
#include "pass1/decl/record_pools.h"
#include "pass1/decl/symbols.h"
#include "pass1/decl/types.h"

namespace pass1 {

void reset_declarations() {
    reset_record_pools();
    reset_symbol_table();
    reset_types();
    reset_function_def();
    reset_decl_state();
    reset_metrics();
}

}  // namespace pass1
