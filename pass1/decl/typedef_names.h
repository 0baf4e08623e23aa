// Typedef naming checks and the standard typedef names.
#pragma once

namespace pass1 {

void register_standard_typedefs();
void add_standard_typedef(const char* name);  // -N

}  // namespace pass1
