// Every module of the preprocessor back to its start, in one call.
#include "pass1/preproc/preproc_reset.h"

#include "pass1/preproc/conditionals.h"
#include "pass1/preproc/directives.h"
#include "pass1/preproc/expansion_memory.h"
#include "pass1/preproc/if_conditions.h"
#include "pass1/preproc/include_files.h"
#include "pass1/preproc/include_guards.h"
#include "pass1/preproc/lexer.h"
#include "pass1/preproc/macro_expand.h"
#include "pass1/preproc/macros.h"
#include "pass1/preproc/preprocessed_output.h"
#include "pass1/preproc/source_input.h"

namespace pass1 {

void reset_preprocessor() {
    reset_source_input();  // first: its stack records the open handles
    conditionals_reset();
    reset_if_conditions();
    reset_include_guards();
    reset_include_files();
    reset_directives();
    preprocessed_output_reset();
    reset_macros();
    reset_macro_expansion();
    reset_expansion_memory();
    reset_lexer();
}

}  // namespace pass1
