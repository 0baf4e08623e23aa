// String hashes.
#pragma once
#include <cstdint>

// h = (h << 4) + c, folding the top nibble back in; 16-bit arithmetic.
uint16_t name_hash(const char* text, int max_length);

// The hash of the 1021-bucket name tables (symbols and macros): h = h * 4 + c
// over the characters taken as signed bytes, in 16-bit arithmetic; the bucket
// is (h & 0x7FFF) % 1021.  `length` < 0 hashes up to the NUL.
inline uint16_t table_hash(const char* name, int length = -1) {
    uint16_t h = 0;
    for (int k = 0; length < 0 ? name[k] != 0 : k < length; k++)
        h = static_cast<uint16_t>(h * 4 + static_cast<signed char>(name[k]));
    return h;
}
inline int table_bucket(uint16_t hash) { return (hash & 0x7FFF) % 1021; }
