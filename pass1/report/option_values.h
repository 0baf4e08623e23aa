// Decimal numbers in option texts, read as the 16-bit values they were on DOS:
// digits accumulate with wrap-around, reading stops at the first non-digit.
#pragma once
#include <cstdint>

#include "common/char_classes.h"

namespace pass1 {

inline int16_t decimal_value(const char* text) {
    uint16_t v = 0;
    for (; is_digit(*text); text++) v = static_cast<uint16_t>(v * 10 + (*text - '0'));
    return static_cast<int16_t>(v);
}

}  // namespace pass1
