// msgfilter's manual: its usage text and its manual page come from this table.
#pragma once
#include "common/manual.h"

extern const nerak_manual::page msgfilter_manual;
