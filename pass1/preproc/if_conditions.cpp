// #if and #elif conditions.
//
// The condition text is copied with a terminating "; ", macro-expanded with
// the special macro `defined` entered for the time being, and every name
// left over becomes 0.  The expression parser then reads it as a C constant
// expression: the lexer is pointed at the text, and if_mode tells the
// parser to refuse what a condition may not hold (floating constants,
// strings, casts, sizeof) and the diagnostics to say "in #if".  A condition
// that drew any diagnostic counts as false.
#include "pass1/preproc/if_conditions.h"

#include <cstring>

#include "common/char_classes.h"
#include "pass1/expr/expr_parser.h"
#include "pass1/preproc/lexer.h"
#include "pass1/preproc/line_buffer.h"
#include "pass1/preproc/line_processing.h"
#include "pass1/preproc/source_input.h"
#include "pass1/preproc/macros.h"
#include "pass1/report/diagnostics.h"


namespace pass1 {

if_condition_state if_eval;

namespace {


// Every name outside a number, a character constant or a string literal
// becomes "0" and blanks.
void zero_names(char* p) {
    while (*p) {
        if (*p == '\'' || *p == '"') {
            char quote = *p++;
            while (*p && *p != quote && *p != '\n') {
                if (*p == '\\' && p[1]) p++;
                p++;
            }
            if (*p == quote) p++;
        } else if (is_digit(*p)) {
            p++;
            while (is_name_char(*p) || *p == '.' ||
                   ((*p == '+' || *p == '-') && (p[-1] == 'e' || p[-1] == 'E')))
                p++;
        } else if (is_name_start(*p)) {
            *p++ = '0';
            while (is_name_char(*p)) *p++ = ' ';
        } else {
            p++;
        }
    }
}

}  // namespace

int16_t eval_condition(const char* text, int16_t code) {
    macro* defined = macro_lookup("defined", 7, true);
    defined->macro_kind = macro_defined;

    int32_t length = int32_t(std::strlen(text));
    line_buffer expression;
    buffer_open_text(&expression, text, length, 128);
    buffer_replace(&expression, length, length, "; ", 2);
    process_line(&expression, 0, 0);
    zero_names(expression.base);

    char* saved_cursor = src.main_buffer.cursor;
    char* saved_end = src.main_buffer.end;
    int16_t saved_pushback = lexer.pushback;
    src.main_buffer.cursor = expression.base;
    src.main_buffer.end = expression.end;
    lexer.pushback = -1;
    if_eval.if_mode = code;
    diag.cond_diag_seen = 0;
    int32_t value = const_expr();
    // The expression must take the whole condition: a stray ')' or a
    // second expression after a ',' is no part of it.
    int rest = get_token();
    if (rest != tk_semi && rest != tk_eof) report(msg::expression_syntax);
    if (diag.cond_diag_seen) value = 0;
    if_eval.if_mode = 0;
    src.main_buffer.cursor = saved_cursor;
    src.main_buffer.end = saved_end;
    lexer.pushback = saved_pushback;

    buffer_close(&expression);
    delete_macro(defined);
    return value == 0 ? 1 : 0;
}

void reset_if_conditions() { if_eval = if_condition_state{}; }

}  // namespace pass1
