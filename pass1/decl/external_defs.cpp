// External definitions.  Until the declaration parser takes over, one call
// reads the tokens of one stretch of the unit up to a ';' or '}' (or the end
// of input), so that a checking run still sees every token and reports the
// lexical diagnostics.  String literals are read through to their closing
// quote, as every parser reads them.
#include "pass1/decl/external_defs.h"

#include "pass1/preproc/lexer.h"

namespace pass1 {

void external_declaration() {
    for (;;) {
        int token = get_token();
        if (token == tk_string) {
            while (literal_char('"') != -1) {
            }
        }
        if (token == tk_eof || token == tk_semi || token == tk_rbrace) return;
    }
}

}  // namespace pass1
