// Collecting the arguments of a macro call.
//
// An argument is copied from the calling text into a buffer of its own up
// to the ',' or ')' that ends it at parenthesis depth 0.  Literals are copied
// whole, comments become a blank, and where the call runs past the end of a
// physical line the next one is read into the calling buffer in place and
// CR LF is kept in the argument, so that the expansion keeps the line breaks.
// A recorded argument is kept raw (for `#` and `##`) and macro-expanded (for
// plain uses), each once, with the bound of its stringized length.
#include "pass1/preproc/macro_args.h"

#include <algorithm>
#include <cstring>

#include "common/heap.h"
#include "pass1/preproc/byte_scan.h"
#include "pass1/preproc/comments.h"
#include "pass1/preproc/expansion_memory.h"
#include "pass1/preproc/line_processing.h"
#include "pass1/preproc/macro_expand.h"
#include "pass1/preproc/source_input.h"
#include "pass1/preproc/stringize.h"
#include "pass1/report/diagnostics.h"

namespace pass1 {

namespace {

void put_char(line_buffer* a, char c) {
    buffer_reserve(a, 1);
    *a->end++ = c;
    *a->end = 0;
}

// put_char for each of n bytes, copied in runs: the buffer grows at the
// same byte, to the same size, as it would one byte at a time, so the heap
// sees the same requests.
[[gnu::always_inline]] inline void put_text(line_buffer* a, const char* text, int32_t n) {
    while (n > 0) {
        int32_t room = a->capacity - 5 - int32_t(a->end - a->base);
        if (room <= 0) {
            put_char(a, *text++);
            n--;
            continue;
        }
        int32_t k = std::min(room, n);
        copy_bytes(a->end, text, size_t(k));
        a->end += k;
        text += k;
        n -= k;
    }
    *a->end = 0;
}

// The bytes gather must look at; the runs between them are copied whole.
struct gather_stops {
    bool table[256];
    constexpr gather_stops() : table() {
        table[0] = table['"'] = table['\''] = table['/'] = true;
        table['('] = table[')'] = table[','] = true;
    }
};
constexpr gather_stops gather_stop;

void put_line_break(line_buffer* a) {
    put_char(a, '\r');
    put_char(a, '\n');
}

// Reads the next physical line into b at p (the end of the text so far).
// Returns the new scan position, or null when the input has ended; a call
// does not run on past the end of an included file either.
char* next_physical_line(line_buffer* b, char* p) {
    if (src.end_of_input || file_ends_here()) return nullptr;
    // The line goes at the end of the text, which must be whole for it.
    p -= buffer_close_gap(b);
    int16_t ended = read_line(b, p);
    if (ended && b->cursor == b->end) return nullptr;
    return b->cursor;
}

// Steps over the literal opened by the quote at p, copying it.  Returns the
// position behind its closing quote, or the end of the line when it has none.
char* copy_literal(char* p, line_buffer* a) {
    char quote = *p;
    put_char(a, *p++);
    while (*p && *p != quote) {
        if (*p == '\\' && p[1]) put_char(a, *p++);
        put_char(a, *p++);
    }
    if (*p) {
        put_char(a, *p++);
    } else {
        // newline in string / character constant
        report(msg::newline_in, message_text(quote == '"' ? msg::word_string : msg::word_character_constant));
    }
    return p;
}

// Steps over the comment at p ("/*"), reading lines while it is open.
// Returns the position behind it, or null when the input ended inside it.
char* skip_comment(line_buffer* b, char* p, line_buffer* a) {
    int32_t start_line = src.line_count;
    p += 2;
    for (;;) {
        if (char* close = find_comment_close(p, p + std::strlen(p), start_line)) {
            put_char(a, ' ');
            return close + 2;
        }
        put_line_break(a);
        p = next_physical_line(b, p + std::strlen(p));
        if (!p) {
            report(msg::unterminated_comment, start_line);
            return nullptr;
        }
    }
}

// Copies one argument from b->cursor into a; leaves b->cursor on the ',' or
// ')' that ends it (only the ')' for the rest of a variadic macro's
// arguments).  Ends the run when the input ends first.
template <bool rest>
void gather(line_buffer* b, line_buffer* a) {
    char* p = b->cursor;
    int depth = 0;
    for (;;) {
        char* run = p;
        while (!gather_stop.table[static_cast<unsigned char>(*p)]) p++;
        if (p != run) put_text(a, run, int32_t(p - run));
        char c = *p;
        if (c == 0) {
            put_line_break(a);
            p = next_physical_line(b, p);
            if (!p) end_of_file_in_macro_call();
            continue;
        }
        if (c == '"' || c == '\'') {
            p = copy_literal(p, a);
            continue;
        }
        if (c == '/' && p[1] == '/') {
            put_line_break(a);
            *p = 0;
            b->end = p;
            p = next_physical_line(b, p);
            if (!p) end_of_file_in_macro_call();
            continue;
        }
        if (c == '/' && p[1] == '*') {
            p = skip_comment(b, p, a);
            if (!p) end_of_file_in_macro_call();
            continue;
        }
        if (c == '(') {
            depth++;
        } else if (c == ')' || c == ',') {
            if (depth == 0 && (c == ')' || !rest)) break;
            if (c == ')') depth--;
        }
        put_char(a, c);
        p++;
    }
    b->cursor = p;
}

char* heap_copy(const char* text, int32_t length) {
    char* copy = scratch_take(uint32_t(length) + 1);
    copy_bytes(copy, text, size_t(length));
    copy[length] = 0;
    return copy;
}

// One argument, or with rest the rest of them, recorded in entry.  The
// buffer it is gathered in goes on as its expanded text; as the heap
// counts it, that text is a copy and the buffer is given back.  Most
// arguments hold no macro name: expansion would not change them, so the
// raw text serves for both.
template <bool rest>
void collect(line_buffer* b, arg_entry* entry) {
    line_buffer a;
    buffer_open(&a, 128, true);
    gather<rest>(b, &a);
    if (!entry) {
        buffer_close(&a);
        return;
    }
    int32_t raw_length = int32_t(a.end - a.base);
    entry->raw_length = raw_length;
    entry->stringified_length = -1;
    const char* first_change = scan_may_change(a.base, a.end);
    if (!first_change) {
        entry->raw_allocation = entry->raw_text = scratch_keep_as(a.base, uint32_t(raw_length) + 1);
        scratch_count_taken(uint32_t(raw_length) + 1);
        entry->expanded_text = entry->raw_text;
        entry->expanded_length = raw_length;
        entry->expanded_allocation = nullptr;
        entry->expanded_shared = true;
        return;
    }
    entry->raw_allocation = entry->raw_text = heap_copy(a.base, raw_length);
    // The text in front of the first change needs no second look.
    a.cursor = a.base + (first_change - a.base);
    process_line(&a, 1, 0);
    int32_t expanded_length = int32_t(a.end - a.base);
    entry->expanded_allocation = entry->expanded_text = scratch_keep_as(a.base, uint32_t(expanded_length) + 1);
    entry->expanded_length = expanded_length;
}

}  // namespace

void collect_argument(line_buffer* b, arg_entry* entry) { collect<false>(b, entry); }

[[gnu::cold]] void collect_rest_of_arguments(line_buffer* b, arg_entry* entry) { collect<true>(b, entry); }

int32_t stringified_length(arg_entry* e) {
    if (e->stringified_length < 0) e->stringified_length = stringized_bound(e->raw_text, e->raw_length);
    return e->stringified_length;
}

}  // namespace pass1
