// Character tests of the macro code: identifier characters, the blank class
// (tab, vertical tab, form feed, carriage return, 0x1A and space) and the
// white space that stringizing folds into one space.
#pragma once

namespace pass1 {

inline bool macro_name_start(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
inline bool macro_name_char(char c) { return macro_name_start(c) || (c >= '0' && c <= '9'); }
inline bool macro_blank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == 0x1A;
}

}  // namespace pass1
