// Directive lines.  process_line hands a line whose first token is '#' and a
// name to dispatch_directive, which finds the name in directive_table,
// prepares the argument text in place (comments out, blanks trimmed) and runs
// the handler; the handler's result tells process_line whether the line is
// dropped, kept for -E, or followed by a line from a newly opened file.
// #define and #undef are the macro table's, #include the source input's.
#include "pass1/preproc/directives.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/char_classes.h"
#include "common/pools.h"
#include "pass1/preproc/comments.h"
#include "pass1/preproc/conditionals.h"
#include "pass1/preproc/include_files.h"
#include "pass1/preproc/include_guards.h"
#include "pass1/preproc/line_processing.h"
#include "pass1/preproc/macros.h"
#include "pass1/preproc/preprocessed_output.h"
#include "pass1/preproc/source_input.h"
#include "pass1/report/diagnostics.h"
#include "pass1/report/settings.h"
#include "pass1/report/suppressions.h"

namespace pass1 {

pragma_state pragmas;

const directive_entry directive_table[] = {
    {6, define_macro, "define", 1},
    {2, if_directive, "if", 5},
    {5, ifdef_directive, "ifdef", 3},
    {6, ifndef_directive, "ifndef", 4},
    {5, endif_directive, "endif", 12},
    {4, else_directive, "else", 6},
    {4, elif_directive, "elif", 8},
    {4, line_directive, "line", 10},
    {7, include_directive, "include", 2},
    {5, undef_directive, "undef", 9},
    {5, error_directive, "error", 11},
    {6, pragma_directive, "pragma", 7},
    {5, ident_directive, "ident", 24},
    {-1, nullptr, nullptr, 0},
};

namespace {

constexpr int16_t code_error = 11;


// Removes the comment that opens at offset i of b's text; it may run over
// further physical lines, which are read in its place (each one an empty
// line in the -E output).  Returns false when the input ended inside it.
bool cut_comment(line_buffer* b, int32_t i) {
    int32_t start_line = src.line_count;
    int32_t s = i + 2;
    for (;;) {
        char* base = b->base;
        char* end = b->end;
        if (char* q = find_comment_close(base + s, end, start_line)) {
            base[i] = ' ';
            std::memmove(base + i + 1, q + 2, size_t(end - (q + 2)) + 1);
            b->end = end - (q + 2 - (base + i + 1));
            return true;
        }
        if (file_ends_here()) {
            report_at(src.line_count, msg::unterminated_comment, int(start_line));
            b->end = base + i;
            *b->end = 0;
            return false;
        }
        read_line(b, base + i);
        output_text("\r\n", 2);
        s = i;
    }
}

// The bytes prepare_argument acts on: quotes and the slash of a comment.
struct argument_stop_table {
    bool stops[256] = {};
    constexpr argument_stop_table() {
        stops[uint8_t('"')] = stops[uint8_t('\'')] = stops[uint8_t('/')] = true;
    }
};
constexpr argument_stop_table argument_stops;

// An ignore comment opening at offset i of a directive line covers that
// line (an #include that is not found, say).
void note_directive_comment(line_buffer* b, int32_t i) {
    std::vector<suppress_target> targets;
    if (read_ignore_comment(b->base + i + 2, b->end, &targets))
        note_ignore_comment(src.line_count, src.line_count, false, std::move(targets));
}

}  // namespace

char* prepare_argument(line_buffer* b, bool raw) {
    int32_t first = int32_t(b->cursor - b->base);
    if (!raw) {
        int32_t i = first;
        for (;;) {
            char* base = b->base;
            // Most of an argument is ordinary text: stepped over in one run.
            const char* p = base + i;
            const char* end = b->end;
            while (p < end && !argument_stops.stops[uint8_t(*p)]) p++;
            i = int32_t(p - base);
            if (p >= end) break;
            char c = *p;
            if (c == '"' || c == '\'') {
                int32_t j = i + 1;
                while (base + j < b->end && base[j] != c) {
                    if (base[j] == '\\' && base + j + 1 < b->end) j++;
                    j++;
                }
                if (base + j >= b->end) {
                    report_at(src.line_count, msg::newline_in, message_text(c == '"' ? msg::word_string : msg::word_character_constant));
                    break;  // "newline in %s"
                }
                i = j + 1;
            } else if (c == '/' && base[i + 1] == '/') {
                if (suppression_recording()) note_directive_comment(b, i);
                base[i] = ' ';
                b->end = base + i + 1;
                break;
            } else if (c == '/' && base[i + 1] == '*') {
                if (suppression_recording()) note_directive_comment(b, i);
                if (!cut_comment(b, i)) break;
                i++;
            } else {
                i++;
            }
        }
    }
    char* s = b->base + first;
    char* e = b->end;
    while (s < e && is_blank(*s)) s++;
    while (e > s && is_blank(e[-1])) e--;
    *e = 0;
    b->end = e;
    b->cursor = s;
    return s;
}

int16_t dispatch_directive(line_buffer* b, char* name, int length) {
    for (const directive_entry* d = directive_table; d->name_length >= 0; d++) {
        if (d->name_length == length && d->name[0] == name[0] && std::memcmp(d->name, name, size_t(length)) == 0) {
            b->cursor = name + length;
            guard_note_directive(d->code);
            char* argument = prepare_argument(b, d->code == code_error);
            int16_t result = d->handler(argument);
            guard_note_directive_done(d->code, argument);
            return result;
        }
    }
    report_at(src.line_count, msg::unknown_directive, length, name);
    return directive_removed;
}

bool check_name_argument(char* argument, const char* directive) {
    char* cut = std::strchr(argument, ' ');
    if (!cut) cut = std::strchr(argument, '\t');
    if (cut) {
        *cut = 0;
        report_at(src.line_count, msg::text_after_argument, directive);
    }
    if (!argument[0]) {
        report_at(src.line_count, msg::directive_without_argument, directive);
        return false;
    }
    if (is_digit(argument[0])) {
        report_at(src.line_count, msg::argument_starts_with_digit, directive);
        return false;
    }
    return true;
}

// With -E a #line whose argument came out of macros is kept as the
// directive it became, so that the text reads the same without the macros.
void keep_line_as_expanded(uint32_t number, const char* name) {
    line_buffer* b = &src.main_buffer;
    std::string line = "#line " + std::to_string(number);
    if (name) line += std::string(" \"") + name + "\"";
    int32_t start = int32_t(b->line_start - b->base);
    buffer_replace(b, start, int32_t(b->end - b->base), line.data(), int32_t(line.size()));
}

int16_t line_directive(char* argument) {
    if (conds.skipping) return directive_removed;
    line_buffer text;
    buffer_open_text(&text, argument, int32_t(std::strlen(argument)), 128);
    process_line(&text, 0, 0);
    int16_t result = directive_removed;
    char* p = text.base;
    while (is_blank(*p)) p++;
    if (!is_digit(*p)) {
        report_at(src.line_count, msg::line_number_expected);
        buffer_close(&text);
        return result;
    }
    uint32_t value = 0;  // a 32-bit long, as line numbers are
    while (is_digit(*p)) value = value * 10 + uint32_t(*p++ - '0');
    int32_t n = int32_t(value);
    if (n < 1) report_at(src.line_count, msg::line_number_below_one);
    while (is_blank(*p)) p++;
    if (*p) {
        if (*p != '"') {
            report_at(src.line_count, msg::line_filename_not_quoted);
            buffer_close(&text);
            return result;
        }
        char* name = p + 1;
        char* close = std::strchr(name, '"');
        if (!close || close == name) {
            report_at(src.line_count, msg::line_syntax);
            buffer_close(&text);
            return result;
        }
        *close = 0;
        src.current_file->text = string_save(name);
        src.file_renamed = true;
    }
    bool expanded = std::strcmp(text.base, argument) != 0;
    const char* name = *p == '"' ? p + 1 : nullptr;
    src.line_count = int32_t(value - 1u);
    src.include_stack[src.include_depth].saved_line = src.line_count;
    if (expanded && settings.preprocess_handle) keep_line_as_expanded(value, name);
    buffer_close(&text);
    return directive_kept;
}

int16_t error_directive(char* argument) {
    if (conds.skipping) return directive_removed;
    report_fatal_at(src.line_count, msg::error_directive, argument);
    preprocess_fatal_exit(1);
}

int16_t pragma_directive(char* argument) {
    if (conds.skipping) return directive_removed;
    if (std::strcmp(argument, "argsused") == 0) pragmas.argsused_pending = 1;
    else if (std::strcmp(argument, "notreached") == 0) pragmas.reachable = 255;
    else if (suppression_recording()) note_pragma(src.line_count, argument);
    return directive_kept;
}

int16_t ident_directive(char*) { return directive_removed; }

void reset_directives() { pragmas = pragma_state{}; }

}  // namespace pass1
