// End-of-scope usage checks.
#pragma once

namespace pass1 {

struct symbol;
void final_static_checks(symbol* s);  // end of unit: unused file-scope statics

}  // namespace pass1
