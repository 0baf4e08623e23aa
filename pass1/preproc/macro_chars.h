// Character tests of the macro code: identifier characters, the blank class
// (tab, vertical tab, form feed, carriage return, 0x1A and space) and the
// white space that stringizing folds into one space.
#pragma once

namespace pass1 {

inline bool macro_name_start(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
inline bool macro_name_char(char c) { return macro_name_start(c) || (c >= '0' && c <= '9'); }
// True when a token ending in a, written right before one beginning with b,
// would be read as one token (or open a comment): "+" "+", "-" ">", "/" "*",
// "x" "1", "1" ".", "." "5", "1e" "+5".  Expansions and arguments are kept
// apart by a blank at such a border, so the text means what the tokens did.
inline bool tokens_would_join(char a, char b) {
    if (macro_name_char(a)) return macro_name_char(b) || b == '"' || b == '\'' ||
        (b == '.' && a >= '0' && a <= '9') ||
        ((b == '+' || b == '-') && (a == 'e' || a == 'E'));
    if (a == '.') return b == '.' || (b >= '0' && b <= '9');
    switch (a) {
    case '+': return b == '+' || b == '=';
    case '-': return b == '-' || b == '=' || b == '>';
    case '/': return b == '*' || b == '/' || b == '=';
    case '<': return b == '<' || b == '=';
    case '>': return b == '>' || b == '=';
    case '&': return b == '&' || b == '=';
    case '|': return b == '|' || b == '=';
    case '#': return b == '#';
    case '*': case '%': case '^': case '=': case '!': return b == '=';
    default: return false;
    }
}

inline bool macro_blank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == 0x1A;
}

}  // namespace pass1
