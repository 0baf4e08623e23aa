// Every module of the statement layer back to its start, in one call.
#include "pass1/stmt/stmt_reset.h"

#include "pass1/stmt/stmt_state.h"
#include "pass1/stmt/switch_table.h"

namespace pass1 {

void reset_statements() {
    reset_stmt_state();
    reset_switch_table();
}

}  // namespace pass1
