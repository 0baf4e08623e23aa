// Processing a logical line in place.  One pass over the text finds
// directive lines, replaces comments (a comment over n physical lines leaves
// n - 1 CR LF pairs and a blank, so later tokens keep their line numbers),
// steps over literals and numbers, and hands every macro name to the
// expander, which replaces the call in the buffer.  next_line drives it for
// the lexer and for the -E output.
#include "pass1/preproc/line_processing.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "common/char_classes.h"
#include "pass1/preproc/comments.h"
#include "pass1/preproc/conditionals.h"
#include "pass1/preproc/directives.h"
#include "pass1/preproc/include_guards.h"
#include "pass1/preproc/lexer.h"
#include "pass1/preproc/macro_expand.h"
#include "pass1/preproc/macros.h"
#include "pass1/preproc/preprocessed_output.h"
#include "pass1/preproc/source_input.h"
#include "pass1/report/diagnostics.h"
#include "pass1/report/settings.h"
#include "pass1/report/suppressions.h"
#include "pass1/report/warning_switches.h"

namespace pass1 {

namespace {

// What the scan stops at; every other byte is stepped over.
enum scan_class : uint8_t { sc_other, sc_nul, sc_slash, sc_quote, sc_name, sc_digit };

struct scan_table {
    uint8_t table[256];
    constexpr scan_table() : table() {
        table[0] = sc_nul;
        table['/'] = sc_slash;
        table['"'] = table['\''] = sc_quote;
        table['_'] = sc_name;
        for (int c = 'a'; c <= 'z'; c++) table[c] = sc_name;
        for (int c = 'A'; c <= 'Z'; c++) table[c] = sc_name;
        for (int c = '0'; c <= '9'; c++) table[c] = sc_digit;
    }
};
constexpr scan_table scan;

// A letter, digit or '_', by the same table.
inline bool scan_name_char(char c) { return scan.table[static_cast<unsigned char>(c)] >= sc_name; }


// The end of the number starting at p: letters, digits, '.', '_' and a
// sign after e or E.
[[gnu::always_inline]] inline const char* number_end(const char* p) {
    const char* q = p + 1;
    for (;;) {
        if (is_name_char(*q) || *q == '.') q++;
        else if ((*q == '+' || *q == '-') && (q[-1] == 'e' || q[-1] == 'E')) q++;
        else return q;
    }
}

// The macro named by the `length` bytes at p, or null.  Most names are no
// macro's: the shape filter turns them away before they are hashed.
[[gnu::always_inline]] inline macro* macro_named(const char* p, int length) {
    if (shape_surely_absent(&macros.by_name, macro_name_shape(p, length))) return nullptr;
    return macro_find(p, length, macro_name_hash(p, length));
}

bool expandable(const macro* m) {
    switch (m->macro_kind) {
    case macro_line: case macro_date: case macro_file: case macro_time: case macro_func:
    case macro_pragma:
    case macro_user: case macro_defined:
        return true;
    default:
        return false;
    }
}

// Only main_buffer holds source text that may go on in the next physical
// line; a comment left open in other text ends with it.
bool may_read_on(line_buffer* b) { return b == &src.main_buffer && !file_ends_here(); }

struct line_scan_state {
    bool tail_painted;  // what scan_tail_painted reports
    // Offsets [from, to) of main_buffer's current line that came out of
    // macro expansions, in line order, for the statement checks that judge
    // an idiom by where its tokens came from.
    std::vector<std::pair<int32_t, int32_t>> expanded;
    // Physical lines a comment of the current skipped line read on: -E
    // writes an empty line for each, as for any comment over lines.
    int32_t skipped_breaks;
    // Offset of main_buffer from which the line's text is not the source
    // as written (a comment cut, an expansion), INT32_MAX when none.
    int32_t first_altered = INT32_MAX;
    // Expansions noted in main_buffer so far (its lines are counted by
    // lexer.line_serial).
    uint64_t expansions_noted = 0;
};
line_scan_state line_scan;

// Records that [from, to) of b's text is an expansion.  An expansion that
// starts inside the previous one (a name at its end taking up a following
// argument list) widens that one.
void note_expansion(const line_buffer* b, int32_t from, int32_t to) {
    if (b == &src.main_buffer) line_scan.first_altered = std::min(line_scan.first_altered, from);
    if (b != &src.main_buffer || settings.preprocess_handle) return;
    line_scan.expansions_noted++;
    auto& ranges = line_scan.expanded;
    if (!ranges.empty() && from <= ranges.back().second)
        ranges.back().second = std::max(ranges.back().second, to);
    else
        ranges.emplace_back(from, to);
}

// Whether the comment whose text starts at p (up to its "*/" or end) says
// that a case falls through on purpose: FALLTHROUGH, FALLTHRU, fall
// through, fall-through, falls through, in either case.  Only letters
// count, and only the first few dozen of them.
bool says_fall_through(const char* p, const char* end) {
    char letters[48];
    size_t n = 0;
    for (; p < end && n + 1 < sizeof letters; p++) {
        if (p[0] == '*' && p + 1 < end && p[1] == '/') break;
        if ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z')) letters[n++] = char(*p | 0x20);
    }
    letters[n] = 0;
    return std::strstr(letters, "fallthr") || std::strstr(letters, "fallsthr");
}

// Whether the comment of b whose text starts at p marks a case that falls
// through on purpose, at the place behind it.
bool marks_fall_through(const line_buffer* b, const char* p) {
    return b == &src.main_buffer && warn_on(sw_fth) && !settings.preprocess_handle && says_fall_through(p, b->end);
}

// Offset of the '*' of the "*/" closing a comment that started in
// start_line, searched from offset s of b's text; -1 when the text ends first.
int32_t find_comment_end(line_buffer* b, int32_t s, int32_t start_line) {
    char* close = find_comment_close(b->base + s, b->end, start_line);
    return close ? int32_t(close - b->base) : -1;
}

// Replaces [from, to) by one blank in place; the text behind moves down.
void replace_by_blank(line_buffer* b, int32_t from, int32_t to) {
    char* base = b->base;
    base[from] = ' ';
    std::memmove(base + from + 1, base + to, size_t(b->end - (base + to)) + 1);
    b->end -= (to - from - 1);
}

void end_text_at(line_buffer* b, int32_t at) {
    b->end = b->base + at;
    *b->end = 0;
}

struct comment_cut {
    int32_t next;  // offset behind the blank the comment became
    bool closed;   // false: the text ended inside it (reported), and b with it
};

// The comment opening at offset at: it becomes one blank.  Over several
// lines, each further physical line is read over the rest of the comment,
// and the line break it leaves goes in as a CR LF pair, at the comment or,
// with a name, in front of that name (whose offset moves behind the pair).
// Without a name the blank goes to the finished text (the scan is past
// it) unless the rest is short enough to move; with one it stays in place,
// as the name in front is not yet done.
comment_cut cut_comment(line_buffer* b, int32_t at, int32_t* name) {
    if (b == &src.main_buffer) line_scan.first_altered = std::min(line_scan.first_altered, at);
    int32_t start_line = src.line_count;
    int32_t s = at + 2;
    for (;;) {
        int32_t close = find_comment_end(b, s, start_line);
        if (close >= 0) {
            if (!name && !buffer_replaces_in_place(b, close + 2)) return {buffer_emit_at_gap(b, at, close + 2, " ", 1), true};
            replace_by_blank(b, at, close + 2);
            return {at + 1, true};
        }
        if (!may_read_on(b)) {
            report_at(src.line_count, msg::unterminated_comment, int(start_line));
            b->base[at] = ' ';
            end_text_at(b, at + 1);
            return {at + 1, false};
        }
        // The next line is read at the end of the text, which must be whole.
        int32_t moved = buffer_close_gap(b);
        at -= moved;
        if (name) *name -= moved;
        if (name) {
            read_line(b, b->base + at);
            buffer_replace(b, *name, *name, "\r\n", 2);
            *name += 2;
        } else {
            // From the second line on, at is the start of a line just read,
            // which may be empty and end at the last byte of the buffer:
            // the CR LF pair needs room of its own.
            buffer_reserve(b, 2);
            b->base[at] = '\r';
            b->base[at + 1] = '\n';
            read_line(b, b->base + at + 2);
        }
        at += 2;
        s = at;
    }
}

// A comment in the text: on one line it becomes a blank; over several, the
// CR LF pairs it leaves stay where it was.  The offset to go on scanning at.
int32_t replace_comment(line_buffer* b, int32_t w) { return cut_comment(b, w, nullptr).next; }

// Only blanks and tabs between the last line break before offset at and
// at: a comment there is alone on its line when nothing follows it either.
bool blank_before(const char* base, int32_t begin, int32_t at) {
    for (int32_t k = at; k-- > begin && base[k] != '\n';)
        if (base[k] != ' ' && base[k] != '\t') return false;
    return true;
}

bool blank_after(const char* from, const char* end) {
    for (const char* q = from; q < end; q++)
        if (*q != ' ' && *q != '\t' && *q != '\r' && *q != '\n') return false;
    return true;
}

// A `//` comment at offset at, read for an ignore comment before the rest
// of the line goes.
void note_line_comment(line_buffer* b, int32_t begin, int32_t at) {
    std::vector<suppress_target> targets;
    if (!read_ignore_comment(b->base + at + 2, b->end, &targets)) return;
    note_ignore_comment(src.line_count, src.line_count, blank_before(b->base, begin, at), std::move(targets));
}

// replace_comment for a run that records ignore comments: the comment's
// first line is read for one before it is cut.
int32_t replace_noted_comment(line_buffer* b, int32_t begin, int32_t at) {
    std::vector<suppress_target> targets;
    if (!read_ignore_comment(b->base + at + 2, b->end, &targets)) return replace_comment(b, at);
    int32_t first_line = src.line_count;
    bool alone = blank_before(b->base, begin, at);
    int32_t next = replace_comment(b, at);
    alone = alone && blank_after(b->base + next, b->end);
    note_ignore_comment(first_line, src.line_count, alone, std::move(targets));
    return next;
}

// Steps over the literal opening at offset i; a literal left open at the
// end of the line is reported and closed.  Offset behind it.
int32_t step_over_literal(line_buffer* b, int32_t i) {
    char* base = b->base;
    char* end = b->end;
    char quote = base[i];
    char* q = base + i + 1;
    while (q < end && *q != quote) {
        if (*q == '\\' && q + 1 < end) q++;
        q++;
    }
    if (q < end) return int32_t(q + 1 - base);
    report_at(src.line_count, msg::newline_in, message_text(quote == '"' ? msg::word_string : msg::word_character_constant));
    // q is at the end; the closing quote goes behind it (the room made may
    // close a gap, which moves the end).
    buffer_reserve(b, 1);
    int32_t at = int32_t(b->end - b->base);
    b->base[at] = quote;
    end_text_at(b, at + 1);
    return at + 1;
}

// A macro with a parameter list named at [name, name_end): blanks and
// comments up to a '(' are stepped over (a comment over several lines puts
// its CR LF pairs in front of the name, ahead of the expansion).  Expands
// the call when a '(' follows (and sets *expanded); returns the offset to go
// on scanning at.
int32_t try_macro_call(line_buffer* b, macro* m, int32_t name, int32_t name_end, bool* expanded) {
    int32_t j = name_end;
    for (;;) {
        char* base = b->base;
        while (base[j] == ' ' || base[j] == '\t') j++;
        if (base[j] == '(') {
            b->mark = base + name;
            b->cursor = base + j;
            expand_macro(m, b);
            *expanded = true;
            note_expansion(b, int32_t(b->mark - b->base), b->gap_start);
            return int32_t(b->cursor - b->base);
        }
        if (base[j] != '/') return j;
        if (base[j + 1] == '/') {
            base[j] = ' ';
            end_text_at(b, j + 1);
            return j + 1;
        }
        if (base[j + 1] != '*') return j;
        comment_cut cut = cut_comment(b, j, &name);
        j = cut.next;
        if (!cut.closed) return j;
    }
}

// A name at offset i of a skipped line: a macro the main file defined
// counts as used by it, as by code another configuration compiles.  The
// offset behind the name.
int32_t note_skipped_name(const char* base, int32_t i) {
    int32_t end = i + 1;
    while (scan_name_char(base[end])) end++;
    if (macro* m = macro_named(base + i, int(end - i))) note_macro_use(m);
    return end;
}

// A line of a skipped group is dropped, but its comments still count: a
// comment that opens on it hides the lines up to its end from directive
// recognition, as the translation phases have it.  Literals are stepped
// over (a "/*" inside one opens nothing); one left open, such as the
// apostrophe of skipped prose, runs to the end of the line, as C compilers
// read it.  The physical lines read on are joined into this one and dropped
// with it; they are counted for -E, which writes an empty line for each.
void skip_line(line_buffer* b, int32_t i) {
    bool names_used = !macros.watched.empty();
    for (;;) {
        char* base = b->base;
        char c = base[i];
        if (c == 0 && base + i >= b->end) return;
        if (names_used && is_name_start(c)) {
            i = note_skipped_name(base, i);
            continue;
        }
        if (c == '"' || c == '\'') {
            char* q = base + i + 1;
            while (q < b->end && *q != c) q += (*q == '\\' && q + 1 < b->end) ? 2 : 1;
            if (q >= b->end) return;
            i = int32_t(q + 1 - base);
            continue;
        }
        if (c != '/' || (base[i + 1] != '*' && base[i + 1] != '/')) {
            i++;
            continue;
        }
        if (base[i + 1] == '/') return;
        int32_t start_line = src.line_count;
        for (;;) {
            int32_t close = find_comment_end(b, i + 2, start_line);
            if (close >= 0) {
                i = close + 2;
                break;
            }
            if (!may_read_on(b)) {
                report_at(src.line_count, msg::unterminated_comment, int(start_line));
                return;
            }
            // The comment's text so far is of no further use: the next
            // physical line is read over it.
            read_line(b, b->base + i + 2);
            line_scan.skipped_breaks++;
        }
    }
}

// The name that ends the text [from, to), blanks and tabs after it
// ignored: true with its offsets [*start, *end).
bool trailing_name(const char* base, int32_t from, int32_t to, int32_t* start, int32_t* end) {
    while (to > from && (base[to - 1] == ' ' || base[to - 1] == '\t')) to--;
    int32_t s = to;
    while (s > from && is_name_char(base[s - 1])) s--;
    if (s == to || !is_name_start(base[s])) return false;
    *start = s;
    *end = to;
    return true;
}

// After an expansion written at [b->mark, gap_start): a name of a
// function-like macro at its end goes back in front of the text behind, to
// be scanned again with it, unless it is painted (then *painted_end records
// where it ends).
void rescan_tail(line_buffer* b, int32_t* i, int32_t* painted_end) {
    int32_t s, e;
    if (!trailing_name(b->base, int32_t(b->mark - b->base), b->gap_start, &s, &e)) return;
    if (expansion.tail_painted) {
        *painted_end = e;
        return;
    }
    macro* m = macro_lookup(b->base + s, int(e - s), false);
    if (m && m->param_count >= 0 && expandable(m)) *i = buffer_take_back(b, s);
}

// The end of the scan: the gap closes, so the text is whole again.
void end_scan(line_buffer* b) { buffer_close_gap(b); }

// The one scan of a logical line: from offset i to the end of b's text.
// Offsets i and those of the helpers are in the text behind the gap;
// begin and painted_end count as in the text once the gap is closed.
void scan_text(line_buffer* b, int32_t i) {
    int32_t begin = i;
    int32_t painted_end = -1;  // end of the last name that may never expand
    for (;;) {
        char* base = b->base;
        char* p = base + i;
        while (scan.table[static_cast<unsigned char>(*p)] == sc_other) p++;
        i = int32_t(p - base);
        switch (scan.table[static_cast<unsigned char>(*p)]) {
        case sc_nul:
            if (p >= b->end) {
                end_scan(b);
                i = int32_t(b->end - b->base);
                // Only a painted name can make the tail painted.
                int32_t s, e;
                line_scan.tail_painted = painted_end >= 0 &&
                    trailing_name(b->base, begin, i, &s, &e) && e == painted_end;
                return;
            }
            i++;
            break;
        case sc_slash:
            if (p[1] == '/') {
                if (suppression_recording()) note_line_comment(b, begin, i);
                if (marks_fall_through(b, p + 2)) note_fall_mark(buffer_text_offset(b, i));
                *p = ' ';
                end_text_at(b, i + 1);
                end_scan(b);
                return;
            }
            if (p[1] != '*') {
                i++;
            } else {
                // Read for the mark before the comment is cut.
                bool fall = marks_fall_through(b, p + 2);
                i = suppression_recording() ? replace_noted_comment(b, begin, i) : replace_comment(b, i);
                if (fall) note_fall_mark(buffer_text_offset(b, i));
            }
            break;
        case sc_quote:
            i = step_over_literal(b, i);
            break;
        case sc_name: {
            char* q = p + 1;
            while (scan_name_char(*q)) q++;
            int32_t name_end = int32_t(q - base);
            macro* m = macro_named(p, int(q - p));
            if (!m || !expandable(m)) {
                if (m && m->macro_kind == macro_disabled) painted_end = buffer_text_offset(b, name_end);
                i = name_end;
            } else if (m->param_count < 0) {
                b->mark = p;
                b->cursor = q;
                expand_macro(m, b);
                note_expansion(b, int32_t(b->mark - b->base), b->gap_start);
                i = int32_t(b->cursor - b->base);
                rescan_tail(b, &i, &painted_end);
            } else {
                bool expanded = false;
                i = try_macro_call(b, m, i, name_end, &expanded);
                if (expanded) rescan_tail(b, &i, &painted_end);
            }
            break;
        }
        case sc_digit:
            i = int32_t(number_end(p) - base);
            break;
        default:
            i++;
            break;
        }
    }
}

}  // namespace

int16_t process_line(line_buffer* b, int input_ended, int directives_allowed) {
    int32_t line_begin = int32_t(b->cursor - b->base);
    for (;;) {
        char* p = b->base + line_begin;
        while (*p == ' ' || *p == '\t') p++;
        if (directives_allowed && *p == '#') {
            char* q = p + 1;
            while (*q == ' ' || *q == '\t') q++;
            if (is_name_start(*q)) {
                char* name = q;
                while (is_name_char(*q)) q++;
                int16_t result = dispatch_directive(b, name, int(q - name));
                if (result == directive_new_file) {
                    // The line after the #include comes from the new file.
                    if (src.resync_pending) emit_line_marker();
                    // A new line of its own: the #include may have been
                    // the main file's last line, without a line feed.
                    lexer.token_line = line_after(src.line_count);
                    src.input_end_in_line = 0;
                    line_scan.first_altered = INT32_MAX;
                    src.line_altered_at = INT32_MAX;
                    input_ended = read_line(b, b->line_start);
                    line_begin = int32_t(b->line_start - b->base);
                    continue;
                }
                if (result != directive_kept || !settings.preprocess_handle) end_text_at(b, line_begin);
                b->cursor = b->end;
                return input_ended ? 0 : 1;
            }
        }
        break;
    }
    line_scan.tail_painted = false;
    if (conds.skipping) {
        skip_line(b, line_begin);
        end_text_at(b, line_begin);
    } else {
        scan_text(b, line_begin);
        *b->end = 0;
    }
    b->cursor = b->end;
    return input_ended ? 0 : 1;
}

const char* scan_may_change(const char* p, const char* end) {
    while (p < end) {
        switch (scan.table[static_cast<unsigned char>(*p)]) {
        case sc_quote:
            return p;
        case sc_slash:
            if (p[1] == '/' || p[1] == '*') return p;
            p++;
            break;
        case sc_digit:
            p = number_end(p);
            break;
        case sc_name: {
            const char* q = p + 1;
            while (scan_name_char(*q)) q++;
            macro* m = macro_named(p, int(q - p));
            if (m && expandable(m)) return p;
            p = q;
            break;
        }
        default:
            p++;
            break;
        }
    }
    return nullptr;
}

bool scan_tail_painted() { return line_scan.tail_painted; }

bool in_macro_expansion(const char* p) {
    const line_buffer& b = src.main_buffer;
    if (p < b.base || p >= b.end) return false;
    int32_t at = int32_t(p - b.base);
    for (const auto& range : line_scan.expanded)
        if (at >= range.first && at < range.second) return true;
    return false;
}

int source_column(const char* p) {
    const line_buffer& b = src.main_buffer;
    if (!b.line_start || p < b.line_start || p >= b.end) return 0;
    int32_t at = int32_t(p - b.base);
    if (at >= line_scan.first_altered || at >= src.line_altered_at) return 0;
    int32_t column = int32_t(p - b.line_start) + 1;
    return column <= 0xFFFF ? column : 0;
}

int line_indentation(const char* p, int* length) {
    if (source_column(p) == 0 || in_macro_expansion(p)) return -1;
    const char* q = src.main_buffer.line_start;
    while (q < p && (*q == ' ' || *q == '\t')) q++;
    *length = int(q - src.main_buffer.line_start);
    return q == p ? 1 : 0;
}

expansion_mark mark_expansions(int32_t offset) {
    expansion_mark m{lexer.line_serial, line_scan.expansions_noted, offset, false};
    for (const auto& range : line_scan.expanded)
        if (range.second > offset) m.tail_expanded = true;
    return m;
}

bool expanded_since(const expansion_mark& mark, int32_t offset) {
    if (lexer.line_serial != mark.lines) return mark.tail_expanded || line_scan.expansions_noted > mark.expansions;
    for (const auto& range : line_scan.expanded)
        if (range.second > mark.offset && range.first < offset) return true;
    return false;
}

void next_line() {
    line_buffer* b = &src.main_buffer;
    // The token last cut lay in the text that is now replaced.
    lexer.token_offset = -1;
    for (;;) {
        if (src.end_of_input) {
            b->line_start = b->mark = b->cursor = b->end = b->base;
            *b->base = 0;
            flush_preprocessed();
            return;
        }
        // A marker only for a line that comes: where the file ends, the
        // including file's marker follows, or nothing.
        if (src.resync_pending && file_ends_here()) src.resync_pending = 0;
        if (src.resync_pending) emit_line_marker();
        lexer.token_line = line_after(src.line_count);
        if (!settings.preprocess_handle) b->line_start = b->base;
        line_scan.expanded.clear();
        line_scan.skipped_breaks = 0;
        line_scan.first_altered = INT32_MAX;
        src.line_altered_at = INT32_MAX;
        src.input_end_in_line = 0;
        lexer.line_serial++;
        int16_t ended = read_line(b, b->line_start);
        process_line(b, ended, 1);
        b->cursor = b->line_start;
        bool empty = b->end == b->line_start;
        if (!empty) guard_note_text();
        if (settings.preprocess_handle) {
            finish_output_line(!src.input_end_in_line);
            write_empty_lines(line_scan.skipped_breaks);
        }
        if (!empty || src.end_of_input) {
            if (src.end_of_input) flush_preprocessed();
            return;
        }
    }
}

}  // namespace pass1
