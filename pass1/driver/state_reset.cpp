// reset_pass1_state: every part's global state back to where a fresh
// process starts.  pass1_main calls it first, so the program and the fuzz
// target (which runs pass1 many times in one process) go through the same
// reset; a table added to pass1 gets its reset here.
//
// Order matters in two places: the files still open on the include stack
// are closed before the heap that holds the stack is emptied, and the pool
// counters are zeroed before anything counts into them again.
#include "pass1/driver/run_sequence.h"

#include "common/heap.h"
#include "common/pools.h"
#include "pass1/decl/decl_state.h"
#include "pass1/decl/function_def.h"
#include "pass1/decl/initializers.h"
#include "pass1/decl/record_pools.h"
#include "pass1/decl/symbols.h"
#include "pass1/decl/types.h"
#include "pass1/report/diagnostics.h"
#include "pass1/driver/options.h"
#include "pass1/driver/report_wiring.h"
#include "pass1/report/settings.h"
#include "pass1/driver/symbol_records.h"
#include "pass1/expr/expr_parser.h"
#include "pass1/preproc/conditionals.h"
#include "pass1/preproc/directives.h"
#include "pass1/preproc/if_conditions.h"
#include "pass1/preproc/lexer.h"
#include "pass1/preproc/macro_expand.h"
#include "pass1/preproc/macros.h"
#include "pass1/preproc/preprocessed_output.h"
#include "pass1/preproc/source_input.h"
#include "pass1/stmt/stmt_state.h"
#include "pass1/stmt/switch_table.h"

namespace pass1 {

void reset_pass1_state() {
    // Driver: run settings, counters, switches.  Output files of -o, -a and
    // -s are not closed here: a run that ends normally closes them, and the
    // fuzz target names none.
    reset_settings();
    reset_diagnostics();
    reset_warning_switches();
    connect_report_context();
    reading_config = false;

    // Source input before the heap: its stack records the open handles.
    reset_source_input();
    conditionals_reset();
    preprocessed_output_reset();
    if_mode = 0;
    argsused_pending = 0;
    reachable = 0;

    // The heap and everything that lives in it.
    heap_reset();
    heap_flags = 0;
    heap_error_callback = nullptr;
    pools_reset();
    reset_record_pools();
    reset_symbol_table();
    reset_types();
    reset_lexer();
    lexer_text = nullptr;
    reset_macros();
    reset_macro_expansion();
    current_function = nullptr;
    reset_decl_state();
    reset_expression_state();
    reset_stmt_state();
    reset_switch_table();
    in_function = 0;

    reset_record_position();
}

}  // namespace pass1
