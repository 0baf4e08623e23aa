// The lexer's tables: the character classes, the keywords and the register
// pseudo-variables.  Keywords are entered into the symbol table at start-up
// as keyword entries, so that the lexer's one lookup per identifier also
// recognises them; the pseudo-variables become predefined register symbols.
#include "pass1/preproc/lexer_tables.h"

#include "pass1/decl/symbols.h"
#include "pass1/preproc/lexer.h"

namespace pass1 {

namespace {

// Every byte starts as cc_illegal and the later assignments overwrite the ones the lexer accepts,
// so the catch-all loop has to stay first. Whatever isn't listed stays illegal, such as '$', '@',
// '`' and all bytes from 128 up. The tk_ and cc_ codes share one uint8_t per entry, so a code
// stored here must fit in 8 bits and must not coincide with one of the other kind.
constexpr std::array<uint8_t, 256> make_char_class() {
    std::array<uint8_t, 256> t{};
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
    t['.'] = cc_dot;
    t['\''] = cc_quote;
    t['"'] = cc_dquote;
    for (int c = 'A'; c <= 'Z'; c++) t[c] = cc_ident;
    for (int c = 'a'; c <= 'z'; c++) t[c] = cc_ident;
    t['_'] = cc_ident;
    for (int c = '0'; c <= '9'; c++) t[c] = cc_digit;
    t['\n'] = cc_newline;
    // Line feed (10) is left out of this list because it has its own class, cc_newline; adding it
    // here would overwrite that.
    for (int c : {9, 11, 12, 13, 0x1A, 32}) t[c] = cc_blank;  // tab VT FF CR ^Z space
    t['!'] = tk_not;
    t['~'] = tk_tilde;
    return t;
}

}  // namespace

// The initialiser is a constant expression, so the table is filled before any start-up code can
// read it.
const std::array<uint8_t, 256> char_class = make_char_class();

// C89's keywords, then the DOS compilers' words (dos set: ordinary names
// under -B).  The double-underscore spellings are Microsoft's and Watcom's;
// Watcom's __segment is a segment value, an unsigned 16-bit type.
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
    {"enum", kw_enum}, {"void", kw_void}, {"asm", kw_asm, true}, {"_asm", kw_asm, true},
    {"const", kw_const}, {"signed", kw_signed}, {"volatile", kw_volatile},
    {"interrupt", kw_interrupt, true}, {"_interrupt", kw_interrupt, true},
    {"cdecl", kw_modifier, true}, {"_cdecl", kw_modifier, true}, {"near", kw_near, true},
    {"_near", kw_near, true}, {"far", kw_far, true}, {"_far", kw_far, true},
    {"huge", kw_huge, true}, {"_huge", kw_huge, true}, {"pascal", kw_modifier, true},
    {"_pascal", kw_modifier, true}, {"_fastcall", kw_modifier, true},
    {"_loadds", kw_modifier, true}, {"_export", kw_modifier, true},
    {"_saveregs", kw_modifier, true}, {"_seg", kw_modifier, true},
    {"_segment", kw_int, true}, {"_segname", kw_modifier, true}, {"_based", kw_based, true},
    {"__handle", kw_modifier, true}, {"__ss", kw_modifier, true}, {"_cs", kw_modifier, true},
    {"_ds", kw_modifier, true}, {"_es", kw_modifier, true}, {"_ss", kw_modifier, true},
    {"__far", kw_far, true}, {"__near", kw_near, true}, {"__huge", kw_huge, true},
    {"__cdecl", kw_modifier, true}, {"__pascal", kw_modifier, true},
    {"__interrupt", kw_interrupt, true}, {"__fastcall", kw_modifier, true},
    {"__loadds", kw_modifier, true}, {"__export", kw_modifier, true},
    {"__saveregs", kw_modifier, true}, {"__based", kw_based, true},
    {"__segname", kw_modifier, true}, {"__asm", kw_asm, true},
    {"__segment", kw_unsigned, true},
    {nullptr, 0},
};

const keyword_entry c99_keyword_table[] = {
    {"inline", kw_inline}, {"restrict", kw_restrict}, {"_Bool", kw_bool},
    {"_Static_assert", kw_static_assert}, {"_Alignof", kw_alignof}, {"_Generic", kw_generic},
    {nullptr, 0},
};

// Here the code field holds a base type, not a keyword code: bt_int for the 16-bit registers and
// bt_char for their 8-bit halves. This table must therefore not go through enter_keyword_list,
// which would flag the names as keywords.
const keyword_entry register_table[] = {
    {"_AX", bt_int}, {"_BX", bt_int}, {"_CX", bt_int}, {"_DX", bt_int},
    {"_CS", bt_int}, {"_DS", bt_int}, {"_SS", bt_int}, {"_ES", bt_int},
    {"_SP", bt_int}, {"_BP", bt_int}, {"_DI", bt_int}, {"_SI", bt_int},
    {"_FLAGS", bt_int},
    {"_AL", bt_char}, {"_AH", bt_char}, {"_BL", bt_char}, {"_BH", bt_char},
    {"_CL", bt_char}, {"_CH", bt_char}, {"_DL", bt_char}, {"_DH", bt_char},
    {nullptr, 0},
};

namespace {

// Works through the lexer's own state: lookup leaves the entry it found or made in
// lexer.current_symbol, which is then turned into a keyword. The list must end with a null name,
// the loop's only stop.
void enter_keyword_list(const keyword_entry* list) {
    for (const keyword_entry* k = list; k->name; k++) {
        // Set again on each pass, so that a request left over from elsewhere can't send the word
        // to the member or tag names.
        lexer.name_space_request = ns_ordinary;
        if (lookup(k->name) != tk_ident) continue;  // already entered
        lexer.current_symbol->flags |= sf_keyword;
        // A keyword's type word carries its code instead of a type. Spellings with the same code,
        // such as far, _far and __far, all give kw_far, so the code alone doesn't tell them apart.
        set_type_word(lexer.current_symbol->type, uint16_t(k->code));
    }
}

}  // namespace

// Has to run before source names are scanned, since the pass flags whatever symbol lookup reports
// as a plain identifier.
void enter_c99_keywords() { enter_keyword_list(c99_keyword_table); }

void enter_keywords() {
    enter_keyword_list(keyword_table);
    for (const keyword_entry* r = register_table; r->name; r++) {
        lexer.name_space_request = ns_ordinary;
        lookup(r->name);
        lexer.current_symbol->kind = kind_register;
        lexer.current_symbol->flags |= sf_defined | sf_used;
        // The stored word is one above the table's base code: _AX gets bt_int + 1 and _AL gets
        // bt_char + 1. Renumbering the bt_ codes must keep that neighbour meaningful.
        set_type_word(lexer.current_symbol->type, uint16_t(r->code + 1));
    }
}

// Walks keyword_table only, so the C99 words and the pseudo-registers stay. It relies on
// enter_keywords having run, as each word marked dos is looked up to be removed; alternative
// spellings such as asm and _asm are separate entries and go one by one.
void forget_dos_keywords() {
    for (const keyword_entry* k = keyword_table; k->name; k++)
        if (k->dos) remove(find_keyword(k->name));
}

}  // namespace pass1
