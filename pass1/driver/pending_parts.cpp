// Placeholders for entry points whose owners are still being written.  Each
// owner deletes its placeholder here when it lands; this file then goes away.
#include <cstring>

#include "pass1/decl/external_defs.h"
#include "pass1/decl/initializers.h"
#include "pass1/decl/symbols.h"
#include "pass1/driver/memory_stats.h"
#include "pass1/driver/symbol_records.h"
#include "pass1/preproc/lexer.h"
#include "pass1/preproc/macro_expand.h"
#include "pass1/preproc/macros.h"
#include "pass1/preproc/preprocessed_output.h"
#include "pass1/preproc/source_input.h"
#include "pass1/decl/record_pools.h"
#include "pass1/expr/expr_parser.h"
#include "pass1/expr/node.h"

namespace pass1 {

// Stand-in for the initializers: an enumerator takes the value of its
// constant; any other initialiser is read through to the `,` or `;` that
// ends it.
int32_t read_initializer(symbol* s, int, int code, node**, node**, int) {
    if (code == kind_enum_const) {
        s->value = int16_t(const_expr());
        return 0;
    }
    int depth = 0;
    for (;;) {
        int t = get_token();
        if (t == tk_eof || (depth == 0 && (t == tk_comma || t == tk_semi || t == tk_rbrace))) {
            pushback = int16_t(t);
            return 0;
        }
        if (t == tk_lbrace || t == tk_lparen || t == tk_lbracket) depth++;
        else if (t == tk_rbrace || t == tk_rparen || t == tk_rbracket) depth--;
        else if (t == tk_string)
            while (literal_char('"') != -1) {
            }
        if (depth < 0) depth = 0;
        if (t == tk_semi) {
            pushback = int16_t(t);
            return 0;
        }
    }
}

}  // namespace pass1
