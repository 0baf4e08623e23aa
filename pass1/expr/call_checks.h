// Function-call checks and the special-function table.
#pragma once

namespace pass1 {

void add_special_function(int index, const char* name);  // -F<d><name>

}  // namespace pass1
