// Integer constant expressions (array bounds, bit-field widths, case labels,
// #if conditions).
#pragma once
#include <cstdint>

namespace pass1 {

// Reads a constant expression from the token stream and returns its value;
// "constant required" and 0 when it is not an integer constant.
int32_t const_expr();

}  // namespace pass1
