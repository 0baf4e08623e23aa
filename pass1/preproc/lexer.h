// Tokens and the lexer.  The lexer cuts the preprocessed text of main_buffer
// into tokens: it classifies characters by char_class, combines operator
// characters, scans numbers and character constants and resolves every
// identifier through the symbol table (keywords included).  String literals
// are left to the caller, who reads their characters with literal_char.
// The token and keyword codes are in codes.h, the tables in lexer_tables.h.
#pragma once
#include <cstdint>

#include "pass1/preproc/codes.h"

namespace pass1 {

struct symbol;

constexpr int ident_significant = 32;  // characters of a name that count (C89, as the DOS compilers)
constexpr int ident_full = 255;        // under -A99 names count in full, up to this

// The lexer's state: the side values of the last token scanned, the
// requests the parsers make of the next one, and the push-back slot.
struct lexer_state {
    int32_t token_value;
    bool token_unsigned;                  // the number had a U suffix
    double float_value;
    symbol* current_symbol;
    char ident_text[ident_full + 1];
    int16_t ident_limit = ident_significant;  // characters kept of a name in this run
    char number_text[64];
    int16_t string_serial = 1;            // next string literal's serial number, from 1
    int16_t name_space_request;           // 0 ordinary, 1 members, 2 tags; reset after identifiers
    int16_t asm_line_mode;                // 1 while asm operands are read, 2 after their ';'
    int16_t pushback = -1;                // one-token push-back slot, -1 when empty
    char* lexer_text;                     // 2048-byte text buffer, allocated by the driver
    int32_t token_line;                   // line reported by diagnostics at the current token
    // Where the current token starts in the line buffer (an offset: the
    // buffer may move as it grows); its column is worked out only when a
    // finding asks for it.
    int32_t token_offset;
    bool unit_ended;                      // next_token has returned end of input
    int64_t tokens_scanned;               // tokens next_token returned, end of input not counted
    // Logical lines of main_buffer read so far: with token_offset it gives
    // a token's place in the text (token_position).
    int64_t line_serial = 0;
    // The places behind the last few fall-through comments (-wfth), a ring.
    int64_t fall_marks[4] = {};
    uint8_t fall_next = 0;
};
extern lexer_state lexer;

int next_token();
// True once next_token has returned end of input (the driver loops
// external_declaration until then).
bool end_of_unit();

// The parsers' way of reading a token: the push-back slot first.
inline int get_token() {
    if (lexer.pushback != -1) {
        int t = lexer.pushback;
        lexer.pushback = -1;
        return t;
    }
    int t = next_token();
    if (t != tk_eof) lexer.tokens_scanned++;
    return t;
}
// The place of the token last cut, or of a text offset of the current
// line, as one number that grows through the text.
inline int64_t text_position(int32_t offset) { return (lexer.line_serial << 32) + uint32_t(offset + 1); }
inline int64_t token_position() { return text_position(lexer.token_offset); }
// A fall-through comment ends at offset of the current line.
inline void note_fall_mark(int32_t offset) {
    lexer.fall_marks[lexer.fall_next] = text_position(offset);
    lexer.fall_next = uint8_t((lexer.fall_next + 1) & 3);
}
// Whether a fall-through comment lies after place from, up to place to.
inline bool fall_mark_between(int64_t from, int64_t to) {
    for (int64_t m : lexer.fall_marks)
        if (m > from && m <= to) return true;
    return false;
}

// How many tokens the parsers have taken: those scanned, less one waiting
// in the push-back slot.  A parser loop compares it before and after a
// pass to see whether the pass moved on.
inline int64_t tokens_taken() { return lexer.tokens_scanned - (lexer.pushback != -1 ? 1 : 0); }
// Reads a token and pushes it back (only the code is kept).
inline int peek_token() {
    lexer.pushback = int16_t(get_token());
    return lexer.pushback;
}

// One character of a string literal (terminator '"') or character constant
// ('\''): -1 at the terminator (consumed) or at the end of the line (not
// consumed), else the value with escapes decoded (0-255, up to 0xFFFF for \x).
int literal_char(int terminator);
// The next character after blanks and line feeds, fetching lines as needed;
// not consumed.  0 at end of input.
int peek_char();

// Whether the long constant just scanned is a long long under -A99 (an LL
// suffix, a value past 32 bits, or a decimal one without U past a long's
// range), with its value in 64 bits (wrapped past them) in *value.
bool long_long_constant(int64_t* value);

void reset_lexer();  // lexer state back to its start values

}  // namespace pass1
