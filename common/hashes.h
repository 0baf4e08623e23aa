// String hashes.
#pragma once
#include <cstdint>

// h = (h << 4) + c, folding the top nibble back in; 16-bit arithmetic.
uint16_t name_hash(const char* text, int max_length);
