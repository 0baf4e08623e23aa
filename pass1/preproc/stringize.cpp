// The `#` operator: a raw macro argument becomes a string literal.
//
// Blanks and line feeds at both ends are cut off; inside, each run of
// spaces, tabs and line breaks between tokens becomes one space (inside a
// string or character literal every byte is kept); a double quote gets a
// backslash, and so does a backslash inside a string or character literal;
// bytes outside 32..126 are written as a backslash and three octal digits.
// stringized_bound counts by the same rules, so the bound that the expander
// sizes its text by holds for every argument (a form feed or vertical tab,
// which becomes four characters, counts four).
#include "pass1/preproc/stringize.h"

#include <cstdio>

#include "common/char_classes.h"
#include "pass1/preproc/macro_expand.h"
#include "pass1/preproc/source_input.h"

namespace pass1 {

namespace {

bool is_end_blank(char c) { return is_blank(c) || c == '\n'; }

// Length of the run of spaces, tabs and line breaks (CR LF or LF) at p.
int32_t fold_run(const char* p, const char* end) {
    const char* q = p;
    while (q < end) {
        if (*q == ' ' || *q == '\t' || *q == '\n') q++;
        else if (*q == '\r' && q + 1 < end && q[1] == '\n') q += 2;
        else break;
    }
    return int32_t(q - p);
}

bool is_printable(unsigned char c) { return c >= 32 && c <= 126; }

// Whether the scan is inside a string or character literal of the argument.
struct literal_state {
    char quote = 0;  // the quote of the literal we are in, or 0
    bool escaped = false;
    void step(char c) {
        if (escaped) {
            escaped = false;
        } else if (c == '\\') {
            escaped = true;
        } else if ((c == '"' || c == '\'') && (quote == 0 || quote == c)) {
            quote = quote ? 0 : c;
        }
    }
};

void trim(const char*& p, const char*& end) {
    while (p < end && is_end_blank(*p)) p++;
    while (end > p && is_end_blank(end[-1])) end--;
}

void put(line_buffer* out, const char* text, int32_t n) {
    buffer_reserve(out, n);
    for (int32_t k = 0; k < n; k++) *out->end++ = text[k];
    *out->end = 0;
}

}  // namespace

int32_t stringized_bound(const char* raw, int32_t length) {
    const char* p = raw;
    const char* end = raw + length;
    trim(p, end);
    int32_t bound = 2;
    literal_state lit;
    while (p < end) {
        int32_t run = lit.quote ? 0 : fold_run(p, end);
        if (run > 0) {
            bound += 1;
            p += run;
            continue;
        }
        lit.step(*p);
        unsigned char c = static_cast<unsigned char>(*p++);
        if (!is_printable(c)) bound += 4;
        else if (c == '"' || c == '\\') bound += 2;
        else bound += 1;
    }
    return bound;
}

void stringize(const char* raw, int32_t length, line_buffer* out) {
    const char* p = raw;
    const char* end = raw + length;
    for (const char* q = raw; q < end; q++)
        if (*q == '\n') src.resync_pending = 1;  // the line break is lost
    trim(p, end);
    put(out, "\"", 1);
    literal_state lit;
    while (p < end) {
        int32_t run = lit.quote ? 0 : fold_run(p, end);
        if (run > 0) {
            put(out, " ", 1);
            p += run;
            continue;
        }
        char c = *p++;
        bool in_literal = lit.quote != 0;
        lit.step(c);
        if (c == '"') {
            put(out, "\\\"", 2);
        } else if (c == '\\') {
            put(out, "\\\\", in_literal ? 2 : 1);
        } else if (is_printable(static_cast<unsigned char>(c))) {
            put(out, &c, 1);
        } else {
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", unsigned(static_cast<unsigned char>(c)));
            put(out, octal, 4);
        }
    }
    put(out, "\"", 1);
}

}  // namespace pass1
