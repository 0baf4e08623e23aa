// Tokens and the lexer.  The lexer cuts the preprocessed text of main_buffer
// into tokens: it classifies characters by char_class, combines operator
// characters, scans numbers and character constants and resolves every
// identifier through the symbol table (keywords included).  String literals
// are left to the caller, who reads their characters with literal_char.
// Token codes equal the operator codes of expression nodes where an operator
// exists; keyword codes equal base type codes and storage-class kinds.
#pragma once
#include <array>
#include <cstdint>

struct symbol;

// Token codes returned by next_token (and single-character classes).
enum token_code : int16_t {
    tk_eof = 0,
    tk_semi = 1,
    tk_lbrace = 2, tk_rbrace = 3,
    tk_lbracket = 4, tk_rbracket = 5,
    tk_lparen = 6, tk_rparen = 7,
    tk_colon = 8,
    tk_comma = 9,
    tk_keyword = 19,   // token_value: keyword code
    tk_ident = 20,     // current_symbol: its record
    tk_int = 21,       // also character constants; token_value
    tk_string = 22,    // token_value: serial number; read on with literal_char
    tk_float = 23,     // float_value
    tk_long = 25,      // token_value
    tk_inc = 30, tk_dec = 31,
    tk_dot = 39,
    tk_plus = 40, tk_minus = 41, tk_star = 42, tk_slash = 43, tk_percent = 44,
    tk_shr = 45, tk_shl = 46,
    tk_amp = 47, tk_bar = 48, tk_caret = 49,
    tk_arrow = 52,
    tk_andand = 53, tk_oror = 54,
    tk_eq = 60, tk_ne = 61, tk_le = 62, tk_lt = 63, tk_ge = 64, tk_gt = 65,
    tk_plus_assign = 70, tk_minus_assign = 71, tk_star_assign = 72,
    tk_slash_assign = 73, tk_percent_assign = 74,
    tk_amp_assign = 77, tk_bar_assign = 78, tk_caret_assign = 79,
    tk_assign = 82,
    tk_question = 115,
    tk_sizeof = 116,
    tk_backslash = 117,
    tk_hash = 118,
    tk_soh = 119,      // the byte 0x01
    tk_not = 162,
    tk_tilde = 164,
};

// Character classes beyond the token codes.
enum char_class_code : uint8_t {
    cc_end = 0,
    cc_dot = 120,
    cc_quote = 121,
    cc_dquote = 122,
    cc_ident = 123,
    cc_digit = 124,
    cc_newline = 125,
    cc_blank = 126,
    cc_illegal = 127,
};
extern const std::array<uint8_t, 256> char_class;  // by unsigned character

// Keyword codes (token_value of token 19).
enum keyword_code : int16_t {
    kw_int = 0, kw_unsigned = 1, kw_char = 2, kw_short = 4, kw_long = 6,
    kw_float = 8, kw_double = 9, kw_struct = 10, kw_union = 11, kw_void = 12,
    kw_enum = 13, kw_register = 14, kw_const = 25, kw_auto = 33,
    kw_extern = 34, kw_typedef = 35,
    kw_modifier = 37,  // cdecl, pascal, _fastcall, _loadds, ... (skipped)
    kw_far = 39, kw_huge = 40, kw_near = 41,
    kw_ellipsis = 42,  // "...", produced by the lexer
    kw_volatile = 43, kw_interrupt = 44, kw_static = 45, kw_based = 46,
    kw_signed = 48,
    kw_sizeof = 116,
    kw_goto = 170, kw_return = 171, kw_if = 172, kw_while = 173, kw_else = 174,
    kw_switch = 175, kw_case = 176, kw_break = 177, kw_continue = 178,
    kw_do = 179, kw_default = 180, kw_for = 181, kw_asm = 182,
};

struct keyword_entry {
    const char* name;
    int16_t code;  // keyword code; base code for a pseudo-register
};
extern const keyword_entry keyword_table[];   // 60 keywords, null name ends it
extern const keyword_entry register_table[];  // 21 pseudo-registers, null name ends it

// Lexer state.
extern int32_t token_value;
extern double float_value;
extern symbol* current_symbol;
constexpr int ident_significant = 32;
extern char ident_text[ident_significant + 1];
extern char number_text[64];
extern int16_t string_serial;       // next string literal's serial number, from 1
extern int16_t name_space_request;  // 0 ordinary, 1 members, 2 tags; reset after identifiers
extern int16_t asm_line_mode;       // 1 while asm operands are read, 2 after their ';'
extern int16_t pushback;            // one-token push-back slot, -1 when empty

extern char* lexer_text;  // 2048-byte text buffer, allocated by the driver
void enter_keywords();    // keyword table and pseudo-registers into the symbol table
int next_token();
// True once next_token has returned end of input (the driver loops
// external_declaration until then).
bool end_of_unit();

// The parsers' way of reading a token: the push-back slot first.
inline int get_token() {
    if (pushback != -1) {
        int t = pushback;
        pushback = -1;
        return t;
    }
    return next_token();
}
// Reads a token and pushes it back (only the code is kept).
inline int peek_token() {
    pushback = int16_t(get_token());
    return pushback;
}

// One character of a string literal (terminator '"') or character constant
// ('\''): -1 at the terminator (consumed) or at the end of the line (not
// consumed), else the value with escapes decoded (0-255, up to 0xFFFF for \x).
int literal_char(int terminator);
// The next character after blanks and line feeds, fetching lines as needed;
// not consumed.  0 at end of input.
int peek_char();

void reset_lexer();  // lexer state back to its start values
