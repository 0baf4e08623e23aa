// #if and #elif conditions.
//
// The condition text is copied with a terminating "; ", macro-expanded with
// the special macro `defined` entered for the time being, and every name
// left over becomes 0.  The value then comes from interim_value below: a
// deliberately small stand-in that knows integer constants, `!`, `&&`, `||`
// and parentheses, and gives 0 for anything else.  It goes away when the
// constant-expression parser evaluates conditions.
#include "pass1/preproc/if_conditions.h"

#include <cstring>

#include "common/char_classes.h"
#include "pass1/preproc/line_buffer.h"
#include "pass1/preproc/line_processing.h"
#include "pass1/preproc/macros.h"
#include "pass1/report/diagnostics.h"


namespace pass1 {

if_condition_state if_eval;

namespace {


// Every name outside a number becomes "0" and blanks.
void zero_names(char* p) {
    while (*p) {
        if (is_digit(*p)) {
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

// ---- interim evaluator ------------------------------------------------------

struct interim_parser {
    const char* p;
    bool failed;

    void skip_blanks() {
        while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == '\v' || *p == '\f') p++;
    }
    bool take(const char* op) {
        skip_blanks();
        size_t n = std::strlen(op);
        if (std::strncmp(p, op, n) != 0) return false;
        p += n;
        return true;
    }
    int32_t number() {
        uint32_t value = 0;
        int base = 10;
        if (*p == '0') {
            base = 8;
            p++;
            if (*p == 'x' || *p == 'X') {
                base = 16;
                p++;
            }
        }
        for (;; p++) {
            int d;
            if (is_digit(*p)) d = *p - '0';
            else if (*p >= 'a' && *p <= 'f') d = *p - 'a' + 10;
            else if (*p >= 'A' && *p <= 'F') d = *p - 'A' + 10;
            else break;
            if (d >= base) break;
            value = value * uint32_t(base) + uint32_t(d);
        }
        while (*p == 'u' || *p == 'U' || *p == 'l' || *p == 'L') p++;
        if (is_name_char(*p) || *p == '.') failed = true;
        return int32_t(value);
    }
    int32_t primary() {
        skip_blanks();
        if (is_digit(*p)) return number();
        if (take("(")) {
            int32_t v = logical_or();
            if (!take(")")) failed = true;
            return v;
        }
        failed = true;
        return 0;
    }
    int32_t unary() {
        skip_blanks();
        if (p[0] == '!' && p[1] != '=') {
            p++;
            return !unary();
        }
        return primary();
    }
    int32_t logical_and() {
        int32_t v = unary();
        while (!failed && take("&&")) {
            int32_t w = unary();
            v = v && w;
        }
        return v;
    }
    int32_t logical_or() {
        int32_t v = logical_and();
        while (!failed && take("||")) {
            int32_t w = logical_and();
            v = v || w;
        }
        return v;
    }
};

int32_t interim_value(const char* text) {
    interim_parser parser{text, false};
    int32_t v = parser.logical_or();
    if (!parser.take(";")) parser.failed = true;
    return parser.failed ? 0 : v;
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

    if_eval.if_mode = code;
    diag.cond_diag_seen = 0;
    int32_t value = interim_value(expression.base);
    if (diag.cond_diag_seen) value = 0;
    if_eval.if_mode = 0;

    buffer_close(&expression);
    delete_macro(defined);
    return value == 0 ? 1 : 0;
}

void reset_if_conditions() { if_eval = if_condition_state{}; }

}  // namespace pass1
