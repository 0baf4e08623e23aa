// The special-function table: the functions whose calls get more than the
// argument checks.  An entry with index k > 0 is a format function whose
// format string is argument k; an entry with index 0 is a function that does
// not return.  The table starts with the printf family and the standard
// exits; -F<d><name> appends entries up to 20 in all.
#pragma once
#include <cstdint>

namespace pass1 {

// How a format function's conversions are read.  A registered name that
// ends in "scanf" reads its arguments as the scanf family does (every
// conversion stores through a pointer); every other one is printf-like.
enum class format_rules : uint8_t { printf_rules, scanf_rules };

struct special_function {
    int16_t index;      // format argument number, 0: does not return
    const char* name;
    format_rules rules;
};

constexpr int special_function_limit = 20;

struct special_function_table {
    special_function entries[special_function_limit];
    int16_t count;
    // The first characters of the entries' names: most calls are of no
    // special function, and this tells them so without a search.
    bool first_chars[256];
};
extern special_function_table special_functions;

void add_special_function(int index, const char* name);  // -F<d><name>
// The rules for a registered name (scanf rules for a name ending in "scanf").
format_rules format_rules_for(const char* name);

void reset_special_functions();  // the initial seven entries

}  // namespace pass1
