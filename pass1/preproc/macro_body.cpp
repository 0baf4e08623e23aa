// Encoding of #define bodies and the identity test of redefinitions.
//
// The encoded body is the replacement text with every parameter use and
// every `#` and `##` operator removed and one blank appended.  Each removed
// parameter use becomes a body_piece that records how many body characters
// precede it (since the previous piece), which parameter it is and whether it
// is stringized or pasted.  Expansion then never searches the body for
// parameter names.  same_definition compares two such encodings.
#include "pass1/preproc/macro_body.h"

#include <cstring>

#include "common/char_classes.h"
#include "common/heap.h"
#include "common/pools.h"
#include "pass1/preproc/source_input.h"
#include "pass1/preproc/stringize.h"
#include "pass1/report/diagnostics.h"

namespace pass1 {

namespace {

const char no_argument_name[] = "# operator should be followed by an argument name";

// Lengths are compared first, so memcmp never reads past either name; of two equal names the lower
// index wins.
int find_param(const char* run, int length, const param_span* params, int count) {
    for (int k = 0; k < count; k++)
        if (params[k].length == length && std::memcmp(params[k].name, run, length) == 0) return k;
    return -1;
}

// The record comes zeroed, so its null next_piece ends the list until another piece is linked on.
// The byte count added here is taken off again by free_pieces.
body_piece* new_piece() {
    auto* p = static_cast<body_piece*>(heap_calloc(1, sizeof(body_piece)));
    heap_extra_bytes += sizeof(body_piece);
    return p;
}

// `##` followed by at least one more character, after blanks.
bool paste_follows(const char* s) {
    while (is_blank(*s)) s++;
    // A `##` with nothing at all behind it does not count, so the piece before it is not marked as
    // pasted.
    return s[0] == '#' && s[1] == '#' && s[2] != 0;
}

// Output state of one encoding.
struct body_writer {
    char* out;
    int32_t used = 0;
    int32_t last_piece_end = 0;  // where the previous piece's argument goes
    // The link the next piece is stored in: m->pieces at first, then next_piece of the last piece,
    // which keeps the list in body order.
    body_piece** tail;
    void put(char c) { out[used++] = c; }
};

}  // namespace

bool parse_body(const char* text, const param_span* params, int count, macro* m) {
    int32_t length = int32_t(std::strlen(text));
    body_writer w;
    // Each source character yields at most one output character, so text, final blank and NUL fit
    // in length + 2 bytes.
    w.out = macro_string_save(nullptr, length + 2);  // length + 3 bytes, zeroed
    // A list that m already holds is overwritten here, not freed.
    m->pieces = nullptr;
    w.tail = &m->pieces;
    // Both targets hold the source position where an operator's operand starts. They are compared
    // with the start of a later name run, and since s only moves forward a stale one cannot match
    // again.
    const char* paste_target = nullptr;
    const char* stringify_target = nullptr;
    bool ok = true;
    const char* s = text;
    while (*s) {
        char c = *s;
        if (c == '"' || c == '\'') {
            w.put(*s++);
            while (*s && *s != c) {
                // An escaped character is copied along with its backslash, so `\"` does not end
                // the literal; the s[1] test keeps a final backslash from carrying s past the NUL.
                if (*s == '\\' && s[1]) w.put(*s++);
                w.put(*s++);
            }
            if (!*s) break;  // the body ends inside the literal
            w.put(*s++);
            continue;
        }
        if (c == '\\') {
            if (s[1] == '#') {  // \# is an ordinary '#'
                w.put('#');
                s += 2;
                continue;
            }
            // The character after a backslash is copied unexamined, so a quote there opens no
            // literal.
            w.put(*s++);
            if (*s) w.put(*s++);
            continue;
        }
        if (c == '#' && s[1] == '#') {
            // Blanks on both sides of `##` go, so `a ## 1` leaves "a1". Trimming stops at
            // last_piece_end, because what lies before it is already counted in a piece and
            // literal_length would turn negative.
            s += 2;
            while (w.used > w.last_piece_end && is_blank(w.out[w.used - 1])) w.used--;
            while (is_blank(*s)) s++;
            paste_target = s;
            continue;
        }
        if (c == '#') {
            s++;
            while (is_blank(*s)) s++;
            // A name start is only a candidate; the lookup of the whole run below decides whether
            // it is a parameter.
            if (count > 0 && is_name_start(*s)) {
                stringify_target = s;
            } else {
                diag_error_text(no_argument_name);
                ok = false;
            }
            continue;
        }
        // The whole run is taken before the lookup, so a parameter x is not found inside `max` or
        // `1x`.
        if (count > 0 && is_name_char(c)) {
            const char* run = s;
            while (is_name_char(*s)) s++;
            int k = is_name_start(*run) ? find_param(run, int(s - run), params, count) : -1;
            if (k >= 0) {
                body_piece* p = new_piece();
                // With parameters x and y, `x + y;` gives pieces with literal lengths 0 and 3 and
                // the body " + ; " of length 5.
                p->literal_length = int32_t(w.used - w.last_piece_end);
                p->param_index = int16_t(k);
                p->stringify = run == stringify_target;
                p->paste_before = run == paste_target;
                p->paste_after = paste_follows(s);
                w.last_piece_end = w.used;
                *w.tail = p;
                w.tail = &p->next_piece;
            } else {
                if (run == stringify_target) {
                    diag_error_text(no_argument_name);
                    ok = false;
                }
                while (run < s) w.put(*run++);
            }
            continue;
        }
        w.put(*s++);
    }
    w.put(' ');
    w.out[w.used] = 0;
    if (w.used + 1 > length + 3) diag_internal("#define length overflow");
    m->body = w.out;
    m->body_length = int32_t(w.used);
    return ok;
}

void free_pieces(body_piece* p) {
    while (p) {
        // The link is read before its record is freed.
        body_piece* next = p->next_piece;
        heap_free(p);
        heap_extra_bytes -= sizeof(body_piece);
        p = next;
    }
}

// Only ' ' counts as a space here. "a  +" matches "a +", but "a+" does not, since a run needs a
// run opposite it.
bool spans_match(const char* a, int a_length, const char* b, int b_length,
                 bool ignore_leading, bool ignore_trailing) {
    int i = 0, j = 0;
    if (ignore_leading) {
        while (i < a_length && a[i] == ' ') i++;
        while (j < b_length && b[j] == ' ') j++;
    }
    if (ignore_trailing) {
        while (a_length > i && a[a_length - 1] == ' ') a_length--;
        while (b_length > j && b[b_length - 1] == ' ') b_length--;
    }
    while (i < a_length && j < b_length) {
        if (a[i] == ' ' && b[j] == ' ') {
            while (i < a_length && a[i] == ' ') i++;
            while (j < b_length && b[j] == ' ') j++;
            continue;
        }
        if (a[i] != b[j]) return false;
        i++;
        j++;
    }
    // Both spans must be used up; leftover spaces on one side are a mismatch unless trailing ones
    // were trimmed above.
    return i == a_length && j == b_length;
}

// Parameter names are compared as text, so renaming a parameter makes a different definition even
// if the bodies encode alike.
bool same_definition(const macro& fresh, const macro& old) {
    if (fresh.param_count != old.param_count) return false;
    if (std::strcmp(fresh.param_names, old.param_names) != 0) return false;
    const char* a = fresh.body;
    const char* b = old.body;
    const char* a_end = fresh.body + fresh.body_length;
    const char* b_end = old.body + old.body_length;
    bool first = true;
    const body_piece* p = fresh.pieces;
    const body_piece* q = old.pieces;
    for (; p && q; p = p->next_piece, q = q->next_piece) {
        if (p->literal_length > a_end - a || q->literal_length > b_end - b) return false;
        // Leading spaces are ignored only ahead of the first piece; beside later pieces their
        // presence matters, so `x +y` and `x+y` differ.
        if (!spans_match(a, p->literal_length, b, q->literal_length, first, false)) return false;
        if (p->param_index != q->param_index || p->stringify != q->stringify ||
            p->paste_before != q->paste_before || p->paste_after != q->paste_after)
            return false;
        a += p->literal_length;
        b += q->literal_length;
        first = false;
    }
    if (p || q) return false;
    // The text behind the last piece, or the whole body when there are no pieces; the blank
    // parse_body appends is ignored as trailing.
    return spans_match(a, int(a_end - a), b, int(b_end - b), first, true);
}

}  // namespace pass1
