// pass1's manual: its usage text and its manual page come from this table.
#pragma once
#include "common/manual.h"

namespace pass1 {

extern const nerak_manual::page pass1_manual;

}  // namespace pass1
