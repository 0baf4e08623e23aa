// The character classes both passes test: digits, hexadecimal digits, C
// name characters and the blanks of the preprocessor.  Plain ASCII
// comparisons, the same whatever the C library's locale.
#pragma once

inline bool is_digit(int c) { return c >= '0' && c <= '9'; }

inline bool is_hex_digit(int c) {
    return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The value of a hexadecimal digit; 0 for any other character.
inline int hex_value(int c) {
    if (is_digit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

// A letter or '_': what a name starts with.
inline bool is_name_start(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
inline bool is_name_char(int c) { return is_name_start(c) || is_digit(c); }

// The blanks of the preprocessor: space, tab, vertical tab, form feed,
// carriage return and 0x1A (the DOS end-of-file byte).
inline bool is_blank(int c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == 0x1A;
}
