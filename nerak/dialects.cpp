// The standards' names and the dialect pass1 reads each as: C89 for the
// 1990 standard and its amendment, C99 for 1999 and every later one (their
// own constructs are skipped with a warning).  The GNU dialects read as the
// standard they extend: what GNU adds for DOS code is already the DOS
// compilers' words.
#include "nerak/dialects.h"

namespace nerak {

namespace {

struct dialect_name {
    const char* name;
    const char* flag;
};

const dialect_name dialect_names[] = {
    {"c89", "-A89"},   {"c90", "-A89"},   {"ansi", "-A89"},   {"gnu89", "-A89"},
    {"gnu90", "-A89"}, {"iso9899:1990", "-A89"}, {"iso9899:199409", "-A89"},
    {"c99", "-A99"},   {"c9x", "-A99"},   {"gnu99", "-A99"},  {"gnu9x", "-A99"},
    {"iso9899:1999", "-A99"}, {"iso9899:199x", "-A99"},
    {"c11", "-A99"},   {"c1x", "-A99"},   {"gnu11", "-A99"},  {"gnu1x", "-A99"},
    {"iso9899:2011", "-A99"},
    {"c17", "-A99"},   {"c18", "-A99"},   {"gnu17", "-A99"},  {"gnu18", "-A99"},
    {"iso9899:2017", "-A99"}, {"iso9899:2018", "-A99"},
    {"c2x", "-A99"},   {"c23", "-A99"},   {"gnu2x", "-A99"},  {"gnu23", "-A99"},
    {"iso9899:2024", "-A99"},
};

}  // namespace

std::string dialect_flag(std::string_view standard) {
    for (const dialect_name& d : dialect_names)
        if (standard == d.name) return d.flag;
    return "";
}

}  // namespace nerak
