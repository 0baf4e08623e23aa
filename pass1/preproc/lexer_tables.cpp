// The lexer's tables: the character classes, the keywords and the register
// pseudo-variables.  Keywords are entered into the symbol table at start-up
// as keyword entries, so that the lexer's one lookup per identifier also
// recognises them; the pseudo-variables become predefined register symbols.
#include "pass1/preproc/lexer_tables.h"

#include "pass1/decl/symbols.h"
#include "pass1/preproc/lexer.h"

namespace pass1 {

namespace {

// Builds the table by filling every slot first and then overwriting the characters the language
// uses, so the fill has to stay in front. Token codes and cc_ classes share the one byte per
// entry: both must fit in 0-255 and must not collide, or a reader could not tell a finished token
// from a class.
constexpr std::array<uint8_t, 256> make_char_class() {
    std::array<uint8_t, 256> t{};
    // Whatever no later line overwrites stays illegal, for example '@', '$', '`' and all bytes
    // from 0x80 up.
    for (int c = 0; c < 256; c++) t[c] = cc_illegal;
    t[0] = cc_end;
    t[';'] = tk_semi;
    t['{'] = tk_lbrace;
    t['}'] = tk_rbrace;
    t['['] = tk_lbracket;
    t[']'] = tk_rbracket;
    t['('] = tk_lparen;
    t[')'] = tk_rparen;
    t[':'] = tk_colon;
    t[','] = tk_comma;
    t['+'] = tk_plus;
    t['-'] = tk_minus;
    t['*'] = tk_star;
    t['/'] = tk_slash;
    t['%'] = tk_percent;
    t['&'] = tk_amp;
    t['|'] = tk_bar;
    t['^'] = tk_caret;
    t['<'] = tk_lt;
    t['>'] = tk_gt;
    t['='] = tk_assign;
    t['?'] = tk_question;
    t['\\'] = tk_backslash;
    t['#'] = tk_hash;
    t[0x01] = tk_soh;
    // These three get a class instead of a token code because the character alone does not settle
    // the token: '.' may begin a number such as .5, and a quote opens a literal.
    t['.'] = cc_dot;
    t['\''] = cc_quote;
    t['"'] = cc_dquote;
    for (int c = 'A'; c <= 'Z'; c++) t[c] = cc_ident;
    for (int c = 'a'; c <= 'z'; c++) t[c] = cc_ident;
    t['_'] = cc_ident;
    for (int c = '0'; c <= '9'; c++) t[c] = cc_digit;
    t['\n'] = cc_newline;
    // CR counts as a blank while LF has its own class, so a CR LF pair left by a removed comment
    // yields a single cc_newline.
    for (int c : {9, 11, 12, 13, 0x1A, 32}) t[c] = cc_blank;  // tab VT FF CR ^Z space
    t['!'] = tk_not;
    t['~'] = tk_tilde;
    return t;
}

}  // namespace

// Index it with an unsigned char; a plain char from 0x80 up may be negative and would read outside
// the table.
const std::array<uint8_t, 256> char_class = make_char_class();

// Several spellings may share a code, as asm and _asm do, and _segment is entered exactly like
// int. New entries go before the null name, which stops the loop in enter_keywords.
const keyword_entry keyword_table[] = {
    {"int", kw_int}, {"char", kw_char}, {"struct", kw_struct},
    {"double", kw_double}, {"float", kw_float}, {"long", kw_long},
    {"unsigned", kw_unsigned}, {"union", kw_union}, {"short", kw_short},
    {"auto", kw_auto}, {"extern", kw_extern}, {"static", kw_static},
    {"register", kw_register}, {"goto", kw_goto}, {"return", kw_return},
    {"if", kw_if}, {"while", kw_while}, {"else", kw_else},
    {"switch", kw_switch}, {"case", kw_case}, {"break", kw_break},
    {"continue", kw_continue}, {"do", kw_do}, {"default", kw_default},
    {"for", kw_for}, {"sizeof", kw_sizeof}, {"typedef", kw_typedef},
    {"enum", kw_enum}, {"void", kw_void}, {"asm", kw_asm}, {"_asm", kw_asm},
    {"const", kw_const}, {"signed", kw_signed}, {"volatile", kw_volatile},
    {"interrupt", kw_interrupt}, {"_interrupt", kw_interrupt},
    {"cdecl", kw_modifier}, {"_cdecl", kw_modifier}, {"near", kw_near},
    {"_near", kw_near}, {"far", kw_far}, {"_far", kw_far}, {"huge", kw_huge},
    {"_huge", kw_huge}, {"pascal", kw_modifier}, {"_pascal", kw_modifier},
    {"_fastcall", kw_modifier}, {"_loadds", kw_modifier},
    {"_export", kw_modifier}, {"_saveregs", kw_modifier},
    {"_seg", kw_modifier}, {"_segment", kw_int}, {"_segname", kw_modifier},
    {"_based", kw_based}, {"__handle", kw_modifier}, {"__ss", kw_modifier},
    {"_cs", kw_modifier}, {"_ds", kw_modifier}, {"_es", kw_modifier},
    {"_ss", kw_modifier},
    {nullptr, 0},
};

// Here code holds a base type, not a keyword code: bt_int for the full registers and _FLAGS,
// bt_char for the byte halves such as _AL.
const keyword_entry register_table[] = {
    {"_AX", bt_int}, {"_BX", bt_int}, {"_CX", bt_int}, {"_DX", bt_int},
    {"_CS", bt_int}, {"_DS", bt_int}, {"_SS", bt_int}, {"_ES", bt_int},
    {"_SP", bt_int}, {"_BP", bt_int}, {"_DI", bt_int}, {"_SI", bt_int},
    {"_FLAGS", bt_int},
    {"_AL", bt_char}, {"_AH", bt_char}, {"_BL", bt_char}, {"_BH", bt_char},
    {"_CL", bt_char}, {"_CH", bt_char}, {"_DL", bt_char}, {"_DH", bt_char},
    {nullptr, 0},
};

// Each lookup leaves its entry in lexer.current_symbol, which the following lines modify, so
// nothing that looks up another name may come between them.
void enter_keywords() {
    for (const keyword_entry* k = keyword_table; k->name; k++) {
        lexer.name_space_request = ns_ordinary;
        // Any result but tk_ident means the name is already a keyword, and its entry is left as it
        // is.
        if (lookup(k->name) != tk_ident) continue;  // already entered
        lexer.current_symbol->flags |= sf_keyword;
        // A keyword's type word carries its keyword code instead of a type.
        set_type_word(lexer.current_symbol->type, uint16_t(k->code));
    }
    for (const keyword_entry* r = register_table; r->name; r++) {
        lexer.name_space_request = ns_ordinary;
        lookup(r->name);
        lexer.current_symbol->kind = kind_register;
        lexer.current_symbol->flags |= sf_defined | sf_used;
        // Unlike keyword codes, the base code is stored plus 1: _AL gets bt_char + 1.
        set_type_word(lexer.current_symbol->type, uint16_t(r->code + 1));
    }
}

}  // namespace pass1
