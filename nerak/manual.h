// nerak's manual: its --help text and its manual page come from this table.
#pragma once
#include "common/manual.h"

namespace nerak {

extern const nerak_manual::page nerak_manual_page;

}  // namespace nerak
