// The lexer: tokens from the processed text of main_buffer.
//
// Comments, directives and macros are gone by the time a line gets here, so
// the lexer only classifies characters, pairs operator characters, scans
// numbers and character constants and looks identifiers up (keywords are
// symbol-table entries too).  A NUL ends the text of a line; the lexer then
// asks source input for the next one.  Line feeds left inside the text by
// multi-line comments and macro calls advance token_line.
#include "pass1/preproc/lexer.h"

#include <cstdlib>
#include <cstring>

#include "common/char_classes.h"
#include "pass1/decl/symbols.h"
#include "pass1/preproc/if_conditions.h"
#include "pass1/preproc/lexer_tables.h"
#include "pass1/preproc/line_processing.h"
#include "pass1/preproc/source_input.h"
#include "pass1/report/dialect.h"
#include "pass1/report/diagnostics.h"
#include "pass1/report/settings.h"

namespace pass1 {

lexer_state lexer;

namespace {

int class_of(int c) { return char_class[static_cast<unsigned char>(c)]; }
unsigned char current() { return static_cast<unsigned char>(*src.main_buffer.cursor); }
unsigned char ahead(int n) { return static_cast<unsigned char>(src.main_buffer.cursor[n]); }


// "' ' advised after '%c'" when the next character is not one of the
// harmless followers.
void advise_space(int token_char, bool semicolon_rules) {
    if (!warn_on(sw_spc)) return;
    int c = current();
    if (c == 0 || class_of(c) == cc_blank) return;
    if (semicolon_rules && (class_of(c) == cc_newline || c == ';' || c == ')')) return;
    report(msg::space_advised_after_char, token_char);
}

// The next character decides between a one- and a two-character operator.
int pair_operator(int c) {
    struct pair_rule {
        char first, second;
        int16_t token;
    };
    static const pair_rule rules[] = {
        {'+', '+', tk_inc}, {'+', '=', tk_plus_assign},
        {'-', '-', tk_dec}, {'-', '=', tk_minus_assign}, {'-', '>', tk_arrow},
        {'*', '=', tk_star_assign}, {'/', '=', tk_slash_assign},
        {'%', '=', tk_percent_assign}, {'^', '=', tk_caret_assign},
        {'&', '=', tk_amp_assign}, {'&', '&', tk_andand},
        {'|', '=', tk_bar_assign}, {'|', '|', tk_oror},
        {'<', '<', tk_shl}, {'<', '=', tk_le},
        {'>', '>', tk_shr}, {'>', '=', tk_ge},
        {'!', '=', tk_ne}, {'=', '=', tk_eq},
    };
    int next = current();
    // Most operators are followed by a blank, a name or a digit, none of
    // which can be a second character: the table is searched only when
    // the next character can be one.
    bool may_pair = next == '=' || next == '+' || next == '-' || next == '>' || next == '<' ||
                    next == '&' || next == '|';
    if (may_pair) {
        for (const pair_rule& r : rules) {
            if (r.first == c && r.second == next) {
                src.main_buffer.cursor++;
                return r.token;
            }
        }
    }
    if (c == '=') advise_space('=', false);
    return class_of(c);
}

// Whether the second L of a long long suffix (LL, ULL, LLU) is taken: in a
// C99 reading.  The scan makes the constant a long; under -A99 the parser
// asks long_long_constant whether it is a long long.
[[gnu::noinline, gnu::cold]] bool long_long_read() {
    return c99_readable() && accept_c99("a long long constant");
}

// A hexadecimal floating constant (C99), scanned again from its start:
// 0x hex-digits [ . hex-digits ] p [ sign ] digits [ f | l ].  The number
// scan hands over at the x of a run that reads C99 when hex_float_ahead
// sees one.
[[gnu::noinline, gnu::cold]] int scan_hex_float(const char* start) {
    const char* p = start + 2;
    int length = 0;
    auto consume = [&]() {
        if (length < int(sizeof lexer.number_text) - 1) lexer.number_text[length++] = *p;
        p++;
    };
    lexer.number_text[length++] = start[0];
    lexer.number_text[length++] = start[1];
    while (is_hex_digit(static_cast<unsigned char>(*p))) consume();
    if (*p == '.') consume();
    while (is_hex_digit(static_cast<unsigned char>(*p))) consume();
    bool well_formed = *p == 'p' || *p == 'P';
    if (well_formed) {
        consume();
        if (*p == '+' || *p == '-') consume();
        well_formed = is_digit(static_cast<unsigned char>(*p));
        while (is_digit(static_cast<unsigned char>(*p))) consume();
    }
    if (*p == 'f' || *p == 'F' || *p == 'l' || *p == 'L') consume();
    lexer.number_text[length] = 0;
    src.main_buffer.cursor = const_cast<char*>(p);
    if (!well_formed) report(msg::number_syntax);
    lexer.float_value = well_formed ? std::strtod(lexer.number_text, nullptr) : 0.0;
    lexer.token_value = 0;
    lexer.token_unsigned = false;
    return tk_float;
}

// Whether the hexadecimal digits at p go on as a floating constant ('.'
// or an exponent after them), which a C99 reading takes.
[[gnu::noinline]] bool hex_float_ahead(const char* p) {
    const char* digits = p;
    while (is_hex_digit(static_cast<unsigned char>(*p))) p++;
    if (*p == '.') {
        p++;
        while (is_hex_digit(static_cast<unsigned char>(*p))) p++;
    } else if (p == digits || (*p != 'p' && *p != 'P')) {
        return false;
    }
    if (p == digits + 1 && p[-1] == '.') return false;  // 0x. has no digit
    return accept_c99("a hexadecimal floating constant");
}


// Scans a number starting at `start`; leaves the cursor on the character
// that ends it.
int scan_number(const char* start) {
    const char* p = start;
    uint32_t value = 0;
    int base = *p == '0' ? 8 : 10;
    int largest_digit = 0;
    int digits = 0;
    int result = tk_int;
    bool exponent = false;
    bool overflowed = false;  // the value wrapped past 32 bits
    bool unsigned_suffix = false;
    int length = 0;
    auto consume = [&]() __attribute__((always_inline)) {  // the scan's inner step: kept inline
        if (length < int(sizeof lexer.number_text) - 1) lexer.number_text[length++] = *p;
        p++;
    };
    for (;;) {
        int c = static_cast<unsigned char>(*p);
        if (is_digit(c) || (base == 16 && is_hex_digit(c))) {
            int digit = hex_value(c);
            uint64_t wide = uint64_t(value) * uint64_t(base) + uint64_t(digit);
            if (wide > 0xFFFFFFFFu) overflowed = true;
            value = uint32_t(wide);
            digits++;
            if (digit > largest_digit) largest_digit = digit;
            consume();
        } else if (c == '.') {
            if (base == 16 || result == tk_float) report(msg::number_syntax);
            result = tk_float;
            base = 10;
            consume();
        } else if (digits == 0) {
            result = tk_dot;
            break;
        } else if ((c == 'e' || c == 'E') && !exponent) {
            result = tk_float;
            if (base == 16 || largest_digit >= 10) report(msg::number_syntax);
            base = 10;
            exponent = true;
            consume();
            int sign = static_cast<unsigned char>(*p);
            if (sign != '+' && sign != '-' && !is_digit(sign)) break;
            consume();
        } else if (c == 'x' || c == 'X') {
            // 0x: under a C99 reading perhaps a hexadecimal floating constant.
            if (length == 1 && base == 8 && settings.c99_reading && hex_float_ahead(p + 1))
                return scan_hex_float(p - 1);
            if (!(base == 8 && value == 0 && result == tk_int)) report(msg::number_syntax);
            base = 16;
            consume();
        } else if (result == tk_int && (c == 'u' || c == 'U')) {
            // An unsigned constant is unsigned int while it fits 16 bits
            // (0xFF00U is no long), unsigned long with an L.
            consume();
            unsigned_suffix = true;
            if (*p == 'l' || *p == 'L') {
                consume();
                result = tk_long;
                if (*p == p[-1] && long_long_read()) consume();
            }
            break;
        } else if (result == tk_int && (c == 'l' || c == 'L')) {
            // C89 takes the suffix letters in either order: 4LU is 4UL.
            consume();
            result = tk_long;
            if (*p == c && long_long_read()) consume();
            if (*p == 'u' || *p == 'U') {
                consume();
                unsigned_suffix = true;
            }
            break;
        } else if (result == tk_int && (c == 'f' || c == 'F')) {
            consume();
            result = tk_float;
        } else if (result == tk_float && (c == 'f' || c == 'F' || c == 'l' || c == 'L')) {
            // A floating suffix ends the constant; left behind, it would be
            // read as a name.  The value stays a double.
            consume();
            break;
        } else {
            break;
        }
    }
    lexer.number_text[length] = 0;
    src.main_buffer.cursor = const_cast<char*>(p);
    lexer.token_value = int32_t(value);
    lexer.token_unsigned = unsigned_suffix;
    if (largest_digit >= base) report(msg::number_syntax);
    if (result == tk_float) {
        // A hexadecimal prefix is not part of a floating constant ("0x1.5"
        // is a syntax error already); read it as its leading 0.
        bool hex_prefix = lexer.number_text[0] == '0' && (lexer.number_text[1] == 'x' || lexer.number_text[1] == 'X');
        lexer.float_value = hex_prefix ? 0.0 : std::strtod(lexer.number_text, nullptr);
    } else if (result == tk_int) {
        bool is_long = (base == 10 && value > 32767 && !unsigned_suffix) || value > 65535 ||
                       int32_t(value) < 0 || overflowed;
        if (is_long) {
            // #if conditions are computed in long arithmetic: a long
            // constant there is no finding.
            if (if_eval.if_mode == 0) report(msg::constant_is_long);
            result = tk_long;
        }
    }
    return result;
}

// After the opening quote: up to four characters packed low byte first.
int scan_char_constant() {
    uint32_t value = 0;
    int count = 0;
    int c;
    int last = 0;
    while ((c = literal_char('\'')) != -1) {
        if (count < 4) value |= uint32_t(c & 0xFF) << (8 * count);
        last = c;
        count++;
    }
    if (count > 4) report(msg::character_constant_too_long);
    lexer.token_value = count == 1 ? int32_t(static_cast<signed char>(last & 0xFF)) : int32_t(value);
    lexer.token_unsigned = false;
    return tk_int;
}

// Steps over the rest of a run of blanks and newlines, counting the
// newlines, so that white space costs a table look per character rather
// than a trip round the token loop.
void skip_white_space() {
    const char* p = src.main_buffer.cursor;
    for (;;) {
        int cls = class_of(*p);
        if (cls == cc_newline) lexer.token_line = line_after(lexer.token_line);
        else if (cls != cc_blank) break;
        p++;
    }
    src.main_buffer.cursor = const_cast<char*>(p);
}

// The balanced parenthesised group that follows a C11 word, skipped; false
// when no '(' follows.
bool skip_group() {
    if (peek_char() != '(') return false;
    next_token();
    for (int depth = 1; depth > 0;) {
        int t = next_token();
        if (t == tk_eof) return true;
        if (t == tk_string) {
            while (literal_char('"') != -1) {
            }
        } else if (t == tk_lparen) {
            depth++;
        } else if (t == tk_rparen) {
            depth--;
        }
    }
    return true;
}

// The C11 words a C99 reading passes over, with one warning per use:
// _Alignof is read as sizeof, a _Generic selection as the constant 0 and a
// _Static_assert declaration not at all.
[[gnu::noinline, gnu::cold]] int c11_word(int k) {
    switch (k) {
    case kw_alignof:
        note_c11("'_Alignof'");
        return tk_sizeof;
    case kw_generic:
        note_c11("'_Generic'");
        skip_group();
        lexer.token_value = 0;
        lexer.token_unsigned = false;
        return tk_int;
    default: {
        note_c11("'_Static_assert'");
        if (skip_group() && peek_char() == ';') next_token();
        return next_token();
    }
    }
}

// After a backslash: \uXXXX or \UXXXXXXXX, a universal character name,
// which C99 allows in identifiers.  The checker reads names as bytes: it
// is reported, and the name's characters that follow are passed over.
[[gnu::noinline, gnu::cold]] bool skip_universal_name() {
    const char* p = src.main_buffer.cursor;
    int digits = *p == 'u' ? 4 : *p == 'U' ? 8 : 0;
    if (digits == 0) return false;
    for (int i = 1; i <= digits; i++)
        if (!is_hex_digit(static_cast<unsigned char>(p[i]))) return false;
    report(msg::universal_character_name);
    p += digits + 1;
    while (class_of(*p) == cc_ident || class_of(*p) == cc_digit ||
           (*p == '\\' && (p[1] == 'u' || p[1] == 'U')))
        p++;
    src.main_buffer.cursor = const_cast<char*>(p);
    return true;
}

// A name scanned into lexer.ident_text (length characters, with both
// hashes), looked up: a keyword or an identifier.
[[gnu::always_inline]] inline int name_scanned(int length, uint16_t hash, uint32_t text_hash) {
    lexer.ident_text[length] = 0;
    if (lexer.asm_line_mode != 0) {
        lexer.current_symbol = nullptr;
        lexer.name_space_request = 0;
        return tk_ident;
    }
    if (lookup_scanned(lexer.ident_text, size_t(length), hash, text_hash) == tk_keyword) {
        if (lexer.token_value == kw_sizeof) return tk_sizeof;
        if (lexer.token_value >= kw_goto) {
            // The statement words, and after them the C11 words.
            if (lexer.token_value >= kw_static_assert) return c11_word(int(lexer.token_value));
            if (warn_on(sw_spc)) {
                int c = current();
                if (c != 0 && !std::strchr(" \t\r\n;:", c))
                    report(msg::space_advised_after_word, lexer.ident_text);
            }
        }
        return tk_keyword;
    }
    lexer.name_space_request = 0;
    return tk_ident;
}

// A name that goes on past 32 characters, scanned again from its start:
// kept to 32 characters, or under -A99 in full (to the buffer's limit).
// Only such a name comes here, so the common scan below pays nothing for
// the dialect.
[[gnu::noinline, gnu::cold]] int long_name(const char* start) {
    const char* p = start;
    int length = 0;
    uint16_t hash = 0;
    uint32_t text_hash = name_hash_start;
    const int limit = lexer.ident_limit;
    for (; class_of(*p) == cc_ident || class_of(*p) == cc_digit; p++) {
        if (length < limit) {
            lexer.ident_text[length++] = *p;
            hash = uint16_t(hash * 4 + static_cast<signed char>(*p));
            text_hash = name_hash_step(text_hash, *p);
        }
    }
    src.main_buffer.cursor = const_cast<char*>(p);
    return name_scanned(length, hash, text_hash);
}

// An identifier: significant to 32 characters (in full under -A99), hashed
// for both tables while copied.
int scan_identifier(const char* start) {
    const char* p = start;
    int length = 0;
    uint16_t hash = 0;
    uint32_t text_hash = name_hash_start;
    while (class_of(*p) == cc_ident || class_of(*p) == cc_digit) {
        if (length == ident_significant) [[unlikely]]
            return long_name(start);
        lexer.ident_text[length++] = *p;
        hash = uint16_t(hash * 4 + static_cast<signed char>(*p));
        text_hash = name_hash_step(text_hash, *p);
        p++;
    }
    src.main_buffer.cursor = const_cast<char*>(p);
    return name_scanned(length, hash, text_hash);
}

}  // namespace

bool long_long_constant(int64_t* value) {
    const char* p = lexer.number_text;
    uint64_t base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    } else if (p[0] == '0') {
        base = 8;
    }
    uint64_t v = 0;
    bool past_32_bits = false;
    for (; is_hex_digit(static_cast<unsigned char>(*p)); p++) {
        uint64_t digit = uint64_t(hex_value(static_cast<unsigned char>(*p)));
        if (digit >= base) break;
        v = v * base + digit;  // wraps past 64 bits
        if (v > 0xFFFFFFFFu) past_32_bits = true;
    }
    int longs = 0;
    bool unsigned_suffix = false;
    for (; *p; p++) {
        if (*p == 'l' || *p == 'L') longs++;
        if (*p == 'u' || *p == 'U') unsigned_suffix = true;
    }
    *value = int64_t(v);
    return longs == 2 || past_32_bits || (base == 10 && !unsigned_suffix && v > 0x7FFFFFFFu);
}

bool end_of_unit() { return lexer.unit_ended; }

int next_token() {
    for (;;) {
        if (!src.main_buffer.cursor || current() == 0) {
            // A #if condition ends with its text: the parser never reads
            // on into the lines after the directive.
            if (src.main_buffer.cursor && if_eval.if_mode != 0) return tk_eof;
            // An asm line that is the last line of the input still ends
            // with its ';'.
            if (src.main_buffer.cursor && lexer.asm_line_mode == 1) {
                lexer.asm_line_mode = 2;
                return tk_semi;
            }
            if (src.end_of_input || !src.main_buffer.cursor) {
                lexer.unit_ended = true;
                return tk_eof;
            }
        }
        char* start = src.main_buffer.cursor;
        lexer.token_offset = int32_t(start - src.main_buffer.base);
        int c = static_cast<unsigned char>(*src.main_buffer.cursor++);
        int cls = class_of(c);
        switch (cls) {
        case cc_end:
            src.main_buffer.cursor = start;  // stay on the NUL
            if (lexer.asm_line_mode == 1) {
                lexer.asm_line_mode = 2;
                return tk_semi;
            }
            next_line();
            continue;
        case cc_newline:
            lexer.token_line = line_after(lexer.token_line);
            skip_white_space();
            continue;
        case cc_blank:
            skip_white_space();
            continue;
        case cc_illegal:
            report_as(msg_error, msg::illegal_character, c, c);
            continue;
        case tk_semi:
        case tk_colon:
        case tk_comma:
        case tk_question:
            advise_space(c, true);
            return cls;
        case tk_plus: case tk_minus: case tk_star: case tk_slash: case tk_percent:
        case tk_amp: case tk_bar: case tk_caret: case tk_lt: case tk_gt:
        case tk_not: case tk_assign:
            return pair_operator(c);
        case cc_dot:
            if (current() == '.' && ahead(1) == '.') {
                src.main_buffer.cursor += 2;
                lexer.token_value = kw_ellipsis;
                return tk_keyword;
            }
            if (class_of(current()) == cc_digit) return scan_number(start);
            return tk_dot;
        case cc_quote:
            return scan_char_constant();
        case cc_dquote:
            lexer.token_value = lexer.string_serial++;
            return tk_string;
        case cc_ident:
            if (c == 'L' && current() == '\'') {
                src.main_buffer.cursor++;
                return scan_char_constant();
            }
            if (c == 'L' && current() == '"') {
                src.main_buffer.cursor++;
                lexer.token_value = lexer.string_serial++;
                return tk_string;
            }
            return scan_identifier(start);
        case cc_digit:
            return scan_number(start);
        case tk_backslash:
            if (c99_readable() && skip_universal_name()) continue;
            return cls;
        default:
            return cls;
        }
    }
}

int literal_char(int terminator) {
    int c = current();
    if (c == terminator) {
        src.main_buffer.cursor++;
        return -1;
    }
    if (c == 0 || c == '\n') return -1;
    src.main_buffer.cursor++;
    if (c != '\\') return c;
    int e = current();
    if (e == 0) return '\\';  // nothing to escape: the line ends here
    src.main_buffer.cursor++;
    switch (e) {
    case 'a': return 7;
    case 'b': return 8;
    case 'f': return 12;
    case 'n': return 10;
    case 'r': return 13;
    case 't': return 9;
    case 'v': return 11;
    case 'x':
    case 'X': {
        uint16_t value = 0;
        while (is_hex_digit(current())) {
            value = uint16_t(value * 16 + hex_value(current()));
            src.main_buffer.cursor++;
        }
        return value;
    }
    case '\n':
        next_line();
        return 10;
    default:
        break;
    }
    if (e >= '0' && e <= '7') {
        int value = e - '0';
        for (int i = 1; i < 3 && current() >= '0' && current() <= '7'; i++) {
            value = value * 8 + (current() - '0');
            src.main_buffer.cursor++;
        }
        return value;
    }
    return e;
}

int peek_char() {
    for (;;) {
        if (!src.main_buffer.cursor) return 0;
        int c = current();
        int cls = class_of(c);
        if (cls == cc_blank || cls == cc_newline) {
            src.main_buffer.cursor++;
        } else if (c == 0) {
            if (src.end_of_input || if_eval.if_mode != 0) return 0;
            next_line();
        } else {
            return c;
        }
    }
}

void reset_lexer() { lexer = lexer_state{}; }

}  // namespace pass1
