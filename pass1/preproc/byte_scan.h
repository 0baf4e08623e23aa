// Scanning text sixteen bytes at a time, and copying short runs.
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

// memcpy for the few bytes of a token or an argument, which the calls of
// an expansion copy by the million: two overlapping moves of a fixed size
// are a few instructions where a call costs dozens.
inline void copy_bytes(char* to, const char* from, size_t n) {
    if (n >= 8 && n <= 16) {
        uint64_t head, tail;
        std::memcpy(&head, from, 8);
        std::memcpy(&tail, from + n - 8, 8);
        std::memcpy(to, &head, 8);
        std::memcpy(to + n - 8, &tail, 8);
    } else if (n >= 4 && n < 8) {
        uint32_t head, tail;
        std::memcpy(&head, from, 4);
        std::memcpy(&tail, from + n - 4, 4);
        std::memcpy(to, &head, 4);
        std::memcpy(to + n - 4, &tail, 4);
    } else if (n < 4) {
        for (size_t k = 0; k < n; k++) to[k] = from[k];
    } else {
        std::memcpy(to, from, n);
    }
}

}  // namespace pass1
