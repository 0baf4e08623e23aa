// Macro table, #define and #undef, and the -D/-U options.
#pragma once

// -D text after the letter: <def>[;<def>...], each NAME or NAME=VALUE.
void define_option(const char* text);
// -U text after the letter: the name to undefine.
void undefine_option(const char* text);
