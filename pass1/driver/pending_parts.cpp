// Placeholders for entry points whose owners are still being written.  Each
// owner deletes its placeholder here when it lands; this file then goes away.
#include <cstring>

#include "pass1/decl/external_defs.h"
#include "pass1/decl/symbols.h"
#include "pass1/driver/memory_stats.h"
#include "pass1/driver/symbol_records.h"
#include "pass1/expr/call_checks.h"
#include "pass1/preproc/lexer.h"
#include "pass1/preproc/macro_expand.h"
#include "pass1/preproc/macros.h"
#include "pass1/preproc/preprocessed_output.h"
#include "pass1/preproc/source_input.h"
#include "pass1/expr/node.h"

namespace pass1 {

// expressions (later)
void add_special_function(int, const char*) {}

// The argument checks of calls.
void check_call(node*, node*, param_list*, bool) {}

}  // namespace pass1
