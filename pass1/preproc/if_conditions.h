// #if and #elif conditions.  if_mode is the directive code (5 #if, 8 #elif)
// while a condition is evaluated, 0 otherwise; diagnostics read it.
#pragma once
#include <cstdint>

extern int16_t if_mode;
