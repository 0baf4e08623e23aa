// Processing a logical line in place, and the next line for the lexer.
#pragma once
#include <cstdint>

namespace pass1 {

struct line_buffer;

// Scans b's text from cursor to end once (comments, literals, numbers, macro
// calls; directives when allowed).  Returns 1 when input_ended was 0, else 0.
int16_t process_line(line_buffer* b, int input_ended, int directives_allowed);
// Where process_line without directives may first change the text
// [p, end) or report: its first literal, '/' that may open a comment or
// name of a macro that may expand now; null when there is none, and the
// scan would leave the text as it is.
const char* scan_may_change(const char* p, const char* end);
// True when the text the last process_line scanned ends in a name that stays
// unexpanded for good: a macro met while its own expansion was being
// rescanned.  The expander passes it on, so that such a name is not taken
// up again with the text that follows the expansion.
bool scan_tail_painted();
// True when p points into text of main_buffer's current line that a macro
// expansion produced.
bool in_macro_expansion(const char* p);
// 1-based column of p (a position in main_buffer's current line) in the
// source line as written, 0 when the bytes there were changed (a comment,
// an expansion, a trigraph or splice before it) or p lies outside the line.
int source_column(const char* p);
// The blanks and tabs that begin the current line, when p lies in its text
// as written (see source_column): their number goes to *length, and the
// result is 1 when only they precede p (p begins the line's text), 0 when
// other text does, -1 when the text up to p is not known as written.
int line_indentation(const char* p, int* length);
// A place in the text (offset: the current token's in main_buffer) from
// which expanded_since tells whether the text up to a later token came
// out of macro expansions: on one line by the expansions' offsets, over
// lines by any expansion on the mark's line after it or on a line read
// since (so a line read ahead counts whole).
struct expansion_mark {
    int64_t lines;  // lexer.line_serial at the mark
    uint64_t expansions;
    int32_t offset;
    bool tail_expanded;
};
expansion_mark mark_expansions(int32_t offset);
bool expanded_since(const expansion_mark& mark, int32_t offset);
// Reads and processes the next logical line into main_buffer (with -E it
// also goes to the output); the lexer calls it when a line's text is used up.
void next_line();

}  // namespace pass1
