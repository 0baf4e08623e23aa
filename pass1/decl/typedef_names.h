// Typedef naming checks and the standard typedef names.
#pragma once

namespace pass1 {

struct symbol;

// The start-up list of standard typedef names ("size_t" and the like).
void register_standard_typedefs();
// Adds a name that the naming checks leave alone (start-up list, -N).
void add_standard_typedef(const char* name);
// The naming checks of one typedef whose type is bound.
void check_typedef(const symbol* t);

void reset_typedef_names();

}  // namespace pass1
