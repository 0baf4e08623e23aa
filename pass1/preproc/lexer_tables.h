// The lexer's tables: the character classes, the keywords and the register
// pseudo-variables.
#pragma once
#include <array>
#include <cstdint>

#include "pass1/preproc/codes.h"

namespace pass1 {

// By unsigned character: for a single-character token its token code, else
// one of the cc_ classes.
extern const std::array<uint8_t, 256> char_class;

struct keyword_entry {
    const char* name;
    int16_t code;      // keyword code; base code for a pseudo-register
    bool dos = false;  // a DOS compiler's word outside C89
};
extern const keyword_entry keyword_table[];   // 74 keywords, null name ends it
extern const keyword_entry c99_keyword_table[];  // the words of a C99 reading
extern const keyword_entry register_table[];  // 21 pseudo-registers, null name ends it

// Enters the keyword table and the pseudo-registers into the symbol table.
void enter_keywords();
// Enters the words of C99 (inline, restrict, _Bool) and those of C11 that
// a C99 reading skips; called once the options are read, when the run
// reads C99.
void enter_c99_keywords();
// Removes the DOS compilers' words from the symbol table, so that they are
// ordinary names (-B: portable code may use far or interrupt as names).
void forget_dos_keywords();

}  // namespace pass1
