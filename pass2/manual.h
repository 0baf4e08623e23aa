// pass2's manual: its usage text and its manual page come from this table.
#pragma once
#include "common/manual.h"

namespace pass2 {

extern const nerak_manual::page pass2_manual;

}  // namespace pass2
