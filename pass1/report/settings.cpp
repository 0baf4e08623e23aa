// Storage and defaults of the run settings.
#include "pass1/report/settings.h"

namespace pass1 {

run_settings settings;

void reset_settings() { settings = run_settings{}; }

}  // namespace pass1
