// Expansion of a macro call in place.
//
// For a user macro the arguments are collected onto arg_stack (each one
// expanded once), the encoded body is filled in piece by piece (stringized,
// pasted raw, or expanded arguments), and the result is rescanned once with
// the macro disabled, so that `#define X X+1` stops after one round.  The
// text then replaces the call in the calling buffer; scanning goes on behind
// it.  Depth and argument-stack limits end the run (error 129), as does the
// end of the input inside an argument list (error 128).
#include "pass1/preproc/macro_expand.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/char_classes.h"
#include "common/heap.h"
#include "common/pools.h"
#include "common/process_exit.h"
#include "pass1/preproc/byte_scan.h"
#include "pass1/preproc/expansion_memory.h"
#include "pass1/preproc/line_processing.h"
#include "pass1/preproc/macro_args.h"
#include "pass1/preproc/macros.h"
#include "pass1/preproc/preprocessed_output.h"
#include "pass1/preproc/source_input.h"
#include "pass1/preproc/special_macros.h"
#include "pass1/preproc/stringize.h"
#include "pass1/report/dialect.h"
#include "pass1/report/diagnostics.h"

namespace pass1 {

expansion_state expansion;

namespace {

// The cap of expansion.expansions_in_call.
constexpr int32_t expansions_per_call_limit = int32_t(1) << 20;

char empty_text[] = "";

void put(line_buffer* t, const char* text, int32_t n) {
    if (n <= 0) return;
    buffer_reserve(t, n);
    copy_bytes(t->end, text, size_t(n));
    t->end += n;
    *t->end = 0;
}

// True when a token ending in a, written right before one beginning with b,
// would be read as one token (or open a comment): "+" "+", "-" ">", "/" "*",
// "x" "1", "1" ".", "." "5", "1e" "+5".  Expansions and arguments are kept
// apart by a blank at such a border, so the text means what the tokens did.
//
// b falls into one of a few classes; a's entry has a bit for each class
// that it joins.
enum join_class : uint8_t {
    jc_none, jc_letter, jc_digit, jc_quote, jc_dot, jc_plus, jc_minus, jc_equal,
    jc_greater, jc_star, jc_slash, jc_less, jc_amp, jc_bar, jc_hash
};

struct join_tables {
    uint8_t class_of[256];
    uint16_t joins[256];
    constexpr join_tables() : class_of(), joins() {
        auto bit = [](join_class c) { return uint16_t(1u << c); };
        const uint16_t name_like = bit(jc_letter) | bit(jc_digit) | bit(jc_quote);
        for (int c = 0; c < 256; c++) {
            if (c >= '0' && c <= '9') {
                class_of[c] = jc_digit;
                joins[c] = name_like | bit(jc_dot);
            } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_') {
                class_of[c] = jc_letter;
                joins[c] = name_like;
            }
        }
        joins['e'] = joins['E'] = name_like | bit(jc_plus) | bit(jc_minus);
        class_of['"'] = class_of['\''] = jc_quote;
        class_of['.'] = jc_dot;
        class_of['+'] = jc_plus;
        class_of['-'] = jc_minus;
        class_of['='] = jc_equal;
        class_of['>'] = jc_greater;
        class_of['*'] = jc_star;
        class_of['/'] = jc_slash;
        class_of['<'] = jc_less;
        class_of['&'] = jc_amp;
        class_of['|'] = jc_bar;
        class_of['#'] = jc_hash;
        joins['.'] = bit(jc_dot) | bit(jc_digit);
        joins['+'] = bit(jc_plus) | bit(jc_equal);
        joins['-'] = bit(jc_minus) | bit(jc_equal) | bit(jc_greater);
        joins['/'] = bit(jc_star) | bit(jc_slash) | bit(jc_equal);
        joins['<'] = bit(jc_less) | bit(jc_equal);
        joins['>'] = bit(jc_greater) | bit(jc_equal);
        joins['&'] = bit(jc_amp) | bit(jc_equal);
        joins['|'] = bit(jc_bar) | bit(jc_equal);
        joins['#'] = bit(jc_hash);
        joins['*'] = joins['%'] = joins['^'] = joins['='] = joins['!'] = bit(jc_equal);
    }
};
constexpr join_tables join_table;

inline bool tokens_would_join(char a, char b) {
    return join_table.joins[static_cast<unsigned char>(a)] >> join_table.class_of[static_cast<unsigned char>(b)] & 1;
}

// put, with a blank first when the text would join the token before it.
inline void put_apart(line_buffer* t, const char* text, int32_t n) {
    if (n > 0 && t->end > t->base && tokens_would_join(t->end[-1], text[0])) put(t, " ", 1);
    put(t, text, n);
}

// Smallest power of two from 128 that holds n bytes, at most the buffer limit.
int32_t capacity_for(int32_t n) {
    int32_t c = 128;
    while (c < n && c < buffer_size_limit) c *= 2;
    return c;
}

bool only_blanks(const arg_entry& e) {
    for (int32_t k = 0; k < e.raw_length; k++)
        if (!is_blank(e.raw_text[k])) return false;
    return true;
}

bool is_paste_blank(char c) { return is_blank(c) || c == '\n'; }

void report_argument_count(const macro* m, int given) {
    const char* name = m->name_text;
    int wanted = m->param_count;
    if (given == wanted) return;
    for (const macro* r : expansion.miscounted)
        if (r == m) return;
    expansion.miscounted.push_back(m);
    if (wanted == 0) {
        diag_error_text("arguments given to macro '%s'", name);
    } else if (given < wanted) {
        if (given == 0) diag_error_text("no args to macro '%s'", name);
        else if (given == 1) diag_error_text("only 1 arg to macro '%s'", name);
        else diag_error_text("only %d args to macro '%s'", given, name);
    } else {
        diag_error_text("too many (%d) args to macro '%s'", given, name);
    }
}

// What a C99 reading makes of the count: `f()` gives a macro of one
// parameter one empty argument, and a variadic macro's last parameter may
// be left out (it is then empty).
int c99_argument_count(const macro* m, int given) {
    int count = m->param_count;
    if (given == 0 && count == 1 && !is_variadic(m) && accept_c99("an empty macro argument")) return 1;
    if (is_variadic(m) && given == count - 1) return count;
    return given;
}

// `, ## __VA_ARGS__` with nothing for the variadic parameter drops the
// comma, as GNU C and the later standards' __VA_OPT__ do.
void drop_comma_before_nothing(const macro* m, const body_piece* p, const arg_entry& e, line_buffer* t) {
    if (!p->paste_before || !is_variadic(m) || p->param_index != m->param_count - 1 || !only_blanks(e)) return;
    if (t->end > t->base && t->end[-1] == ',') *--t->end = 0;
}

// The raw argument for `##`: blanks cut on the side that is pasted.
void put_pasted(line_buffer* t, const arg_entry& e, bool cut_leading, bool cut_trailing) {
    const char* p = e.raw_text;
    const char* end = p + e.raw_length;
    if (cut_leading) while (p < end && is_paste_blank(*p)) p++;
    if (cut_trailing) while (end > p && is_paste_blank(end[-1])) end--;
    for (const char* q = e.raw_text; q < e.raw_text + e.raw_length; q++)
        if ((q < p || q >= end) && *q == '\n') src.resync_pending = 1;
    if (cut_leading) put(t, p, int32_t(end - p));
    else put_apart(t, p, int32_t(end - p));
}

// Fills the body of m with the arguments into t.  The bound on its length
// is counted in 64 bits: a thousand uses of an argument of megabytes pass
// 2^31, and the text then ends at the buffer bound as it grows.
void substitute(const macro* m, arg_entry* args, line_buffer* t) {
    int64_t limit = m->body_length;
    for (const body_piece* p = m->pieces; p; p = p->next_piece) {
        arg_entry& e = args[p->param_index];
        limit += 2;  // the blanks that may keep an argument apart
        if (p->stringify) limit += stringified_length(&e);
        else if (p->paste_before || p->paste_after) limit += e.raw_length;
        else limit += e.expanded_length;
    }
    buffer_open(t, capacity_for(int32_t(std::min<int64_t>(limit + 100, buffer_size_limit))), true);
    const char* body = m->body;
    // An expanded argument is kept apart from the body text on both sides.
    bool after_argument = false;
    for (const body_piece* p = m->pieces; p; p = p->next_piece) {
        if (after_argument) put_apart(t, body, p->literal_length);
        else put(t, body, p->literal_length);
        body += p->literal_length;
        const arg_entry& e = args[p->param_index];
        after_argument = false;
        if (p->stringify) {
            stringize(e.raw_text, e.raw_length, t);
        } else if (p->paste_before || p->paste_after) {
            drop_comma_before_nothing(m, p, e, t);
            // Only the side that ## joins may join; the other stays apart.
            put_pasted(t, e, p->paste_before, p->paste_after);
            after_argument = !p->paste_after;
        } else {
            put_apart(t, e.expanded_text, e.expanded_length);
            after_argument = true;
        }
        if (t->end - t->base > limit) diag_internal("stringify length error");
    }
    int32_t rest = int32_t(m->body + m->body_length - body);
    if (after_argument) put_apart(t, body, rest);
    else put(t, body, rest);
}

void free_arguments(arg_entry* args, int count) {
    for (int k = 0; k < count; k++) {
        scratch_release(args[k].raw_allocation);
        scratch_release(args[k].expanded_allocation);
        if (args[k].expanded_shared) scratch_count_released(uint32_t(args[k].raw_length) + 1);
    }
}

// Collects the argument list at b->cursor (on the '(') and builds the
// substituted text of m into t.
void expand_call(macro* m, line_buffer* b, line_buffer* t) {
    int count = m->param_count;
    if (expansion.arg_stack_used + count + 1 > arg_stack_size - 1) macro_calls_too_deep();
    arg_entry* args = expansion.arg_stack + expansion.arg_stack_used;
    expansion.arg_stack_used = int16_t(expansion.arg_stack_used + count + 1);
    for (int k = 0; k <= count; k++)
        args[k] = arg_entry{empty_text, empty_text, 0, 0, 2, false, nullptr, nullptr};
    int given = 0;
    bool variadic = c99_readable() && is_variadic(m);
    do {
        b->cursor++;  // past the '(' or ','
        arg_entry* into = given < count ? &args[given] : (count == 0 && given == 0) ? &args[0] : nullptr;
        if (variadic && given == count - 1) collect_rest_of_arguments(b, into);
        else collect_argument(b, into);
        given++;
    } while (*b->cursor != ')');
    if (given == 1 && only_blanks(args[0])) given = 0;
    if (c99_readable()) given = c99_argument_count(m, given);
    report_argument_count(m, given);
    b->cursor++;  // past the ')'
    if (count == 0) {
        buffer_open_text(t, m->body, m->body_length, capacity_for(m->body_length + 1), true);
    } else {
        substitute(m, args, t);
    }
    free_arguments(args, count + 1);
    expansion.arg_stack_used = int16_t(args - expansion.arg_stack);
}

// A call whose arguments ran over lines must leave the text as many line
// breaks as it read.  When they were dropped, unused, stringized or used
// twice, or the call sat in a directive, the -E text would go out of step
// with the source; a line marker before the next line puts it back.  (The
// last line of the input has no next line to mark.)
void keep_lines_in_step(const line_buffer* b, const line_buffer* t, int lines_read) {
    if (src.input_end_in_line) return;
    int breaks = 0;
    if (b == &src.main_buffer)
        for (const char* q = t->base; (q = static_cast<const char*>(std::memchr(q, '\n', size_t(t->end - q)))); q++)
            breaks++;
    if (breaks != lines_read) src.resync_pending = 1;
}

// The expansion t is to replace b's text from mark to b->cursor, which
// the finished text ends in front of: a blank goes at either end where it
// would join the text around it (and in its place when it is empty and the
// text on both sides would join).
void keep_apart(const line_buffer* b, line_buffer* t) {
    char before = buffer_last_finished(b);
    char after = *b->cursor;
    if (t->end == t->base) {
        if (before && tokens_would_join(before, after)) buffer_replace(t, 0, 0, " ", 1);
        return;
    }
    if (before && tokens_would_join(before, t->base[0])) buffer_replace(t, 0, 0, " ", 1);
    if (after && tokens_would_join(t->end[-1], after)) {
        int32_t n = int32_t(t->end - t->base);
        buffer_replace(t, n, n, " ", 1);
    }
}

void expand_user_macro(macro* m, line_buffer* b, line_buffer* t) {
    if (expansion.macro_depth == 0) {
        expansion.expansions_in_call = 0;
        expansion.miscounted.clear();
    }
    if (++expansion.expansions_in_call > expansions_per_call_limit) macro_calls_too_deep();
    if (++expansion.macro_depth > macro_depth_limit) macro_calls_too_deep();
    if (m->param_count < 0) buffer_open_text(t, m->body, m->body_length, capacity_for(m->body_length + 1), true);
    else expand_call(m, b, t);
    t->cursor = t->base;
    m->macro_kind = macro_disabled;
    process_line(t, 1, 0);
    expansion.tail_painted = scan_tail_painted();
    m->macro_kind = macro_user;
    if (expansion.macro_depth > 0) expansion.macro_depth--;
}

}  // namespace

void expand_macro(macro* m, line_buffer* b) {
    note_macro_use(m);
    bool outermost = expansion.macro_depth == 0;
    int32_t first_line = src.line_count;
    if (!expansion.arg_stack) {
        expansion.arg_stack = static_cast<arg_entry*>(heap_calloc(arg_stack_size, sizeof(arg_entry)));
        heap_extra_bytes += int32_t(arg_stack_size * sizeof(arg_entry));
    }
    // The text in front of the call is finished: the expansion goes behind it.
    buffer_gap_to(b, int32_t(b->mark - b->base));
    expansion_memory_begin();
    line_buffer t;
    if (m->macro_kind == macro_user) {
        expand_user_macro(m, b, &t);
    } else {
        expansion.tail_painted = false;
        std::string text = special_text(m, b);
        buffer_open_text(&t, text.data(), int32_t(text.size()), capacity_for(int32_t(text.size()) + 1), true);
    }
    if (outermost) keep_lines_in_step(b, &t, src.line_count - first_line);
    // Reading the arguments may have closed the gap, which moves the call.
    int32_t mark = int32_t(b->mark - b->base);
    keep_apart(b, &t);
    int32_t behind = buffer_emit(b, mark, int32_t(b->cursor - b->base), t.base, int32_t(t.end - t.base));
    b->cursor = b->base + behind;  // the buffer may have moved
    buffer_close(&t);
    expansion_memory_end();
}

void reset_macro_expansion() {
    expansion = expansion_state{};
    reset_special_time();
}

void end_of_file_in_macro_call() {
    report_fatal(msg::end_of_file_in_macro_call);
    flush_preprocessed();
    end_records_and_exit(12);
}

void macro_calls_too_deep() {
    report_fatal(msg::macro_calls_nested_too_deep);
    flush_preprocessed();
    process_exit(1);
}

}  // namespace pass1
