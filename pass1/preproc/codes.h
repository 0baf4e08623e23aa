// The codes of the lexer, the expression nodes and the types, in one table.
//
// The design shares one numbering among them: a token that is an operator
// has the operator's code, so the expression parser builds a node straight
// from the token; a type keyword's code is the base code stored in a type
// descriptor; a storage-class keyword's code is the kind stored in a symbol
// (decl/symbols.h checks those); a statement keyword's code is the code of
// its statement node.  The static_asserts at the end hold the equalities
// that code relies on.
#pragma once

namespace pass1 {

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
// The words a C99 reading adds (entered only then), and the C11 words it
// skips, after the statement words: the lexer tells them apart there.
constexpr int kw_inline = 100;
constexpr int kw_restrict = 101;
constexpr int kw_bool = 102;
constexpr int kw_static_assert = 190;
constexpr int kw_alignof = 191;
constexpr int kw_generic = 192;

// Expression operator codes; where a token exists the code is its token code.
constexpr int op_subscript = 4;  // never kept
constexpr int op_colon = 8;  // the two alternatives of ?:
constexpr int op_arg = 9;  // argument separator
constexpr int op_cast = 11;  // never kept
constexpr int op_type_name = 12;  // op of a symbol travelling as a type name
constexpr int op_ptr_diff = 13;  // pointer difference scaled by the element size
constexpr int op_offset_char = 14;  // integer-to-offset conversions, scaled
constexpr int op_offset_short = 15;
constexpr int op_offset_int = 16;
constexpr int op_offset_long = 17;
constexpr int op_name = 20;
constexpr int op_icon = 21;
constexpr int op_string = 22;
constexpr int op_fcon = 23;
constexpr int op_lcon = 25;
constexpr int op_released_name = 26;  // leaf whose symbol simplify releases
constexpr int op_reg_name = 27;
constexpr int op_simple_leaf = 28;  // after simplify
constexpr int op_pre_inc = 30;
constexpr int op_pre_dec = 31;
constexpr int op_post_inc = 32;
constexpr int op_post_dec = 33;
constexpr int op_address = 35;
constexpr int op_indirect = 36;
constexpr int op_dot = 39;  // never kept
constexpr int op_add = 40;
constexpr int op_sub = 41;
constexpr int op_mul = 42;
constexpr int op_div = 43;
constexpr int op_mod = 44;
constexpr int op_shr = 45;
constexpr int op_shl = 46;
constexpr int op_and = 47;
constexpr int op_or = 48;
constexpr int op_xor = 49;
constexpr int op_arrow = 52;  // never kept
constexpr int op_andand = 53;
constexpr int op_oror = 54;
constexpr int op_eq = 60;
constexpr int op_ne = 61;
constexpr int op_le = 62;
constexpr int op_lt = 63;
constexpr int op_ge = 64;
constexpr int op_gt = 65;
constexpr int op_ule = 66;
constexpr int op_ult = 67;
constexpr int op_uge = 68;
constexpr int op_ugt = 69;
constexpr int op_add_assign = 70;
constexpr int op_sub_assign = 71;
constexpr int op_mul_assign = 72;
constexpr int op_div_assign = 73;
constexpr int op_mod_assign = 74;
constexpr int op_shr_assign = 75;
constexpr int op_shl_assign = 76;
constexpr int op_and_assign = 77;
constexpr int op_or_assign = 78;
constexpr int op_xor_assign = 79;
constexpr int op_assign = 82;
constexpr int op_negate_self = 103;  // x *= -1 folded
constexpr int op_complement_self = 104;  // x ^= -1 folded
constexpr int op_comma = 114;
constexpr int op_question = 115;
constexpr int op_sizeof = 116;  // never kept
constexpr int op_call = 117;
constexpr int op_call_no_args = 118;  // parser-internal
constexpr int op_conv_first = 120;  // arithmetic conversions 120-161
constexpr int op_conv_last = 161;
constexpr int op_not = 162;
constexpr int op_neg = 163;
constexpr int op_compl = 164;
constexpr int op_bit_extract = 165;

// Statement codes (keyword codes where a keyword exists).
constexpr int st_empty = 0;
constexpr int st_label = 58;
constexpr int st_goto = 170;
constexpr int st_return = 171;
constexpr int st_if = 172;
constexpr int st_while = 173;
constexpr int st_switch = 175;
constexpr int st_case = 176;
constexpr int st_break = 177;
constexpr int st_continue = 178;
constexpr int st_do = 179;
constexpr int st_default = 180;
constexpr int st_for = 181;
constexpr int st_asm = 182;

// Base codes (bits 0-3 of the base byte); they equal the type keyword codes.
constexpr int bt_int = 0;
constexpr int bt_unsigned = 1;
constexpr int bt_char = 2;
constexpr int bt_uchar = 3;
constexpr int bt_short = 4;
constexpr int bt_ushort = 5;
constexpr int bt_long = 6;
constexpr int bt_ulong = 7;
constexpr int bt_float = 8;
constexpr int bt_double = 9;
constexpr int bt_struct = 10;
constexpr int bt_union = 11;
constexpr int bt_void = 12;
constexpr int bt_enum = 13;
constexpr int bt_long_double = 14;
constexpr int bt_invalid = 15;
constexpr int bt_mask = 0x0F;

// The equalities the parsers rely on.  A token that is an operator becomes
// its node without a translation table.
static_assert(op_subscript == tk_lbracket && op_colon == tk_colon && op_arg == tk_comma);
static_assert(op_name == tk_ident && op_icon == tk_int && op_string == tk_string &&
              op_fcon == tk_float && op_lcon == tk_long);
static_assert(op_pre_inc == tk_inc && op_pre_dec == tk_dec && op_dot == tk_dot && op_arrow == tk_arrow);
static_assert(op_add == tk_plus && op_sub == tk_minus && op_mul == tk_star && op_div == tk_slash &&
              op_mod == tk_percent && op_shr == tk_shr && op_shl == tk_shl && op_and == tk_amp &&
              op_or == tk_bar && op_xor == tk_caret);
static_assert(op_andand == tk_andand && op_oror == tk_oror);
static_assert(op_eq == tk_eq && op_ne == tk_ne && op_le == tk_le && op_lt == tk_lt && op_ge == tk_ge &&
              op_gt == tk_gt);
static_assert(op_add_assign == tk_plus_assign && op_sub_assign == tk_minus_assign &&
              op_mul_assign == tk_star_assign && op_div_assign == tk_slash_assign &&
              op_mod_assign == tk_percent_assign && op_and_assign == tk_amp_assign &&
              op_or_assign == tk_bar_assign && op_xor_assign == tk_caret_assign && op_assign == tk_assign);
static_assert(op_question == tk_question && op_sizeof == tk_sizeof && op_sizeof == kw_sizeof &&
              op_not == tk_not && op_compl == tk_tilde);
// An operator 40 to 49 followed by '=' is that operator's code plus 30
// (the lexer never forms ">>=" and "<<=", so 75 and 76 are operator codes only).
static_assert(op_add_assign == op_add + 30 && op_xor_assign == op_xor + 30 &&
              op_shr_assign == op_shr + 30 && op_shl_assign == op_shl + 30);
// A single-character token's code is its character class, and the classes
// beyond them do not collide with any token code.
static_assert(tk_question < cc_dot && tk_soh < cc_dot && cc_illegal < tk_not);
// A type keyword's code is stored as the base code.
static_assert(bt_int == kw_int && bt_unsigned == kw_unsigned && bt_char == kw_char &&
              bt_short == kw_short && bt_long == kw_long && bt_float == kw_float &&
              bt_double == kw_double && bt_struct == kw_struct && bt_union == kw_union &&
              bt_void == kw_void && bt_enum == kw_enum);
// A statement keyword's code is its statement node's code.
static_assert(st_goto == kw_goto && st_return == kw_return && st_if == kw_if && st_while == kw_while &&
              st_switch == kw_switch && st_case == kw_case && st_break == kw_break &&
              st_continue == kw_continue && st_do == kw_do && st_default == kw_default &&
              st_for == kw_for && st_asm == kw_asm);

}  // namespace pass1
