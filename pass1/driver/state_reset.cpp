// reset_pass1_state: every part's global state back to where a fresh
// process starts.  pass1_main calls it first, so the program and the fuzz
// target (which runs pass1 many times in one process) go through the same
// reset.  Each folder has one reset that assigns its modules' state structs
// afresh; a module added to a folder gets its reset there.
//
// Order matters in two places: the files still open on the include stack
// are closed before the heap that holds the stack is emptied, and the pool
// counters are zeroed before anything counts into them again.
#include "pass1/driver/state_reset.h"

#include "common/heap.h"
#include "common/paths.h"
#include "common/pools.h"
#include "pass1/decl/decl_reset.h"
#include "pass1/driver/break_handler.h"
#include "pass1/driver/options.h"
#include "pass1/driver/report_wiring.h"
#include "pass1/driver/symbol_records.h"
#include "pass1/expr/expr_state.h"
#include "pass1/flow/flow_state.h"
#include "pass1/preproc/preproc_reset.h"
#include "pass1/report/report_reset.h"
#include "pass1/stmt/stmt_reset.h"

namespace pass1 {

void reset_pass1_state() {
    // Output files of -o, -a and -s are not closed here: a run that ends
    // normally closes them, and the fuzz target names none.
    reset_report_layer();
    connect_report_context();
    reset_options();
    reset_break_flag();
    reset_record_position();

    // Before the heap: the include stack records the open handles.
    reset_preprocessor();
    forget_open_lookups();

    heap_reset();
    pools_reset();
    reset_declarations();
    reset_expression_state();
    reset_statements();
    reset_flow();
}

}  // namespace pass1
