// Scanning text sixteen bytes at a time.
//
// read_line looks for the next of five bytes in runs that are mostly a
// whole line long.  Comparing a vector of sixteen bytes with each at once
// and taking the first lane set from the count of trailing zeros costs a
// few instructions per sixteen bytes, and no branch per byte.  (The runs
// between tokens that the line scan steps over are too short to gain.)  byte_vector is the compiler's vector
// type, which becomes SIMD compares where the machine has them and plain
// code elsewhere.  Lanes are in memory order on a little-endian machine
// only: elsewhere byte_vectors_usable is false and callers go byte by byte.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

namespace pass1 {

typedef unsigned char byte_vector __attribute__((vector_size(16)));

constexpr bool byte_vectors_usable = std::endian::native == std::endian::little;

inline byte_vector load_bytes(const char* p) {
    byte_vector v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The first lane of a comparison result (lanes 0xFF or 0) that is set; 16
// when none is.
template <typename Mask>
inline int first_lane(Mask m) {
    static_assert(sizeof m == 16);
    uint64_t low, high;
    std::memcpy(&low, &m, 8);
    std::memcpy(&high, reinterpret_cast<const char*>(&m) + 8, 8);
    if (low) return std::countr_zero(low) >> 3;
    if (high) return 8 + (std::countr_zero(high) >> 3);
    return 16;
}

}  // namespace pass1
