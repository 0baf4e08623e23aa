// In-source suppressions.  Nothing records them yet: no finding is covered.
#include "pass1/report/suppressions.h"

namespace pass1 {

bool finding_suppressed(int, int, const char*, int) { return false; }

}  // namespace pass1
