// The special-function table (see the header).  The initial entries are
// data; -F appends to them and a table that is full ignores further -F.
#include "pass1/expr/special_functions.h"

#include <cstring>

namespace pass1 {

// Starts zeroed, with no entries until reset_special_functions fills it.
special_function_table special_functions;

namespace {

constexpr special_function initial_entries[] = {
    {1, "printf", format_rules::printf_rules},
    {2, "sprintf", format_rules::printf_rules},
    {2, "fprintf", format_rules::printf_rules},
    {0, "exit", format_rules::printf_rules},
    {0, "_exit", format_rules::printf_rules},
    {0, "longjmp", format_rules::printf_rules},
    {0, "abort", format_rules::printf_rules},
};

}  // namespace

// The length test keeps the tail pointer inside the name: for "sscanf" the comparison starts at
// offset 1, and "scanf" itself matches at 0.
format_rules format_rules_for(const char* name) {
    static const char suffix[] = "scanf";
    size_t n = std::strlen(name), s = sizeof suffix - 1;
    if (n >= s && std::strcmp(name + n - s, suffix) == 0) return format_rules::scanf_rules;
    return format_rules::printf_rules;
}

// Stores the pointer, not a copy, so the name must outlive its entry. Duplicates are not looked
// for.
void add_special_function(int index, const char* name) {
    if (!name || special_functions.count >= special_function_limit) return;
    special_functions.entries[special_functions.count++] =
        special_function{int16_t(index), name, format_rules_for(name)};
    // The unsigned cast keeps the index from going negative where char is signed.
    special_functions.first_chars[static_cast<unsigned char>(name[0])] = true;
}

// Drops entries added earlier, so it has to run before add_special_function.
void reset_special_functions() {
    special_functions = special_function_table{};
    for (const special_function& e : initial_entries) {
        special_functions.entries[special_functions.count++] = e;
        special_functions.first_chars[static_cast<unsigned char>(e.name[0])] = true;
    }
}

}  // namespace pass1
