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

namespace pass1 {

struct symbol;

// Token codes returned by next_token (and single-character classes).
constexpr int tk_eof = 0;
constexpr int tk_semi = 1;
constexpr int tk_lbrace = 2;
constexpr int tk_rbrace = 3;
constexpr int tk_lbracket = 4;
constexpr int tk_rbracket = 5;
constexpr int tk_lparen = 6;
constexpr int tk_rparen = 7;
constexpr int tk_colon = 8;
constexpr int tk_comma = 9;
constexpr int tk_keyword = 19;  // token_value: keyword code
constexpr int tk_ident = 20;  // current_symbol: its record
constexpr int tk_int = 21;  // also character constants; token_value
constexpr int tk_string = 22;  // token_value: serial number; read on with literal_char
constexpr int tk_float = 23;  // float_value
constexpr int tk_long = 25;  // token_value
constexpr int tk_inc = 30;
constexpr int tk_dec = 31;
constexpr int tk_dot = 39;
constexpr int tk_plus = 40;
constexpr int tk_minus = 41;
constexpr int tk_star = 42;
constexpr int tk_slash = 43;
constexpr int tk_percent = 44;
constexpr int tk_shr = 45;
constexpr int tk_shl = 46;
constexpr int tk_amp = 47;
constexpr int tk_bar = 48;
constexpr int tk_caret = 49;
constexpr int tk_arrow = 52;
constexpr int tk_andand = 53;
constexpr int tk_oror = 54;
constexpr int tk_eq = 60;
constexpr int tk_ne = 61;
constexpr int tk_le = 62;
constexpr int tk_lt = 63;
constexpr int tk_ge = 64;
constexpr int tk_gt = 65;
constexpr int tk_plus_assign = 70;
constexpr int tk_minus_assign = 71;
constexpr int tk_star_assign = 72;
constexpr int tk_slash_assign = 73;
constexpr int tk_percent_assign = 74;
constexpr int tk_amp_assign = 77;
constexpr int tk_bar_assign = 78;
constexpr int tk_caret_assign = 79;
constexpr int tk_assign = 82;
constexpr int tk_question = 115;
constexpr int tk_sizeof = 116;
constexpr int tk_backslash = 117;
constexpr int tk_hash = 118;
constexpr int tk_soh = 119;  // the byte 0x01
constexpr int tk_not = 162;
constexpr int tk_tilde = 164;

// Character classes beyond the token codes.
constexpr int cc_end = 0;
constexpr int cc_dot = 120;
constexpr int cc_quote = 121;
constexpr int cc_dquote = 122;
constexpr int cc_ident = 123;
constexpr int cc_digit = 124;
constexpr int cc_newline = 125;
constexpr int cc_blank = 126;
constexpr int cc_illegal = 127;
extern const std::array<uint8_t, 256> char_class;  // by unsigned character

// Keyword codes (token_value of token 19).
constexpr int kw_int = 0;
constexpr int kw_unsigned = 1;
constexpr int kw_char = 2;
constexpr int kw_short = 4;
constexpr int kw_long = 6;
constexpr int kw_float = 8;
constexpr int kw_double = 9;
constexpr int kw_struct = 10;
constexpr int kw_union = 11;
constexpr int kw_void = 12;
constexpr int kw_enum = 13;
constexpr int kw_register = 14;
constexpr int kw_const = 25;
constexpr int kw_auto = 33;
constexpr int kw_extern = 34;
constexpr int kw_typedef = 35;
constexpr int kw_modifier = 37;  // cdecl, pascal, _fastcall, _loadds, ... (skipped)
constexpr int kw_far = 39;
constexpr int kw_huge = 40;
constexpr int kw_near = 41;
constexpr int kw_ellipsis = 42;  // "...", produced by the lexer
constexpr int kw_volatile = 43;
constexpr int kw_interrupt = 44;
constexpr int kw_static = 45;
constexpr int kw_based = 46;
constexpr int kw_signed = 48;
constexpr int kw_sizeof = 116;
constexpr int kw_goto = 170;
constexpr int kw_return = 171;
constexpr int kw_if = 172;
constexpr int kw_while = 173;
constexpr int kw_else = 174;
constexpr int kw_switch = 175;
constexpr int kw_case = 176;
constexpr int kw_break = 177;
constexpr int kw_continue = 178;
constexpr int kw_do = 179;
constexpr int kw_default = 180;
constexpr int kw_for = 181;
constexpr int kw_asm = 182;

struct keyword_entry {
    const char* name;
    int16_t code;  // keyword code; base code for a pseudo-register
};
extern const keyword_entry keyword_table[];   // 60 keywords, null name ends it
extern const keyword_entry register_table[];  // 21 pseudo-registers, null name ends it

// Lexer state.
constexpr int ident_significant = 32;

struct lexer_state {
    int32_t token_value;
    double float_value;
    symbol* current_symbol;
    char ident_text[ident_significant + 1];
    char number_text[64];
    int16_t string_serial = 1;            // next string literal's serial number, from 1
    int16_t name_space_request;           // 0 ordinary, 1 members, 2 tags; reset after identifiers
    int16_t asm_line_mode;                // 1 while asm operands are read, 2 after their ';'
    int16_t pushback = -1;                // one-token push-back slot, -1 when empty
    char* lexer_text;                     // 2048-byte text buffer, allocated by the driver
    int32_t token_line;                   // line reported by diagnostics at the current token
    bool unit_ended;                      // next_token has returned end of input
};
extern lexer_state lexer;
void enter_keywords();    // keyword table and pseudo-registers into the symbol table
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
    return next_token();
}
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

void reset_lexer();  // lexer state back to its start values

}  // namespace pass1
