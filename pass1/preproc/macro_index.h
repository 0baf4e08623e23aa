// A second index over the macro table: an open-addressing hash table from a
// macro's name to its record, so that finding a name costs the same however
// many macros there are (the 1021 chains keep their order for everything
// that walks them), and two bitmaps in front of it (of name shapes and of
// hash values), so that a name no macro has is mostly turned away before
// it is hashed, and else without touching the slots.
#pragma once
#include <cstdint>
#include <vector>

namespace pass1 {

struct macro;

// The hash the index files a name under (FNV-1a over the bytes).  The scan
// of a line computes it while it finds the end of a name.
constexpr uint32_t macro_hash_seed = 2166136261u;
inline uint32_t macro_hash_step(uint32_t h, char c) {
    return (h ^ static_cast<unsigned char>(c)) * 16777619u;
}
inline uint32_t macro_name_hash(const char* name, int length) {
    uint32_t h = macro_hash_seed;
    for (int k = 0; k < length; k++) h = macro_hash_step(h, name[k]);
    return h;
}

// A name's first and last characters and its length, folded to 16 bits:
// a filter key that costs nothing per character of the name.
inline uint32_t macro_name_shape(const char* name, int length) {
    uint32_t first = static_cast<unsigned char>(name[0]);
    uint32_t last = static_cast<unsigned char>(name[length - 1]);
    return (first * 0x9E37u ^ last * 0x85EBu ^ uint32_t(length) * 0xC2B3u) & 0xFFFF;
}

struct macro_index {
    struct slot {
        macro* record;  // null: empty
        uint32_t hash;
    };
    std::vector<slot> slots;  // a power of two, at most half full; empty before the first insert
    uint32_t count = 0;
    // Bit (hash & 0xFFFF) is set for every name ever inserted; never cleared
    // before a reset, so a clear bit means no macro has the name.
    std::vector<uint64_t> seen = std::vector<uint64_t>(1024);
    std::vector<uint64_t> shapes = std::vector<uint64_t>(1024);  // the same by macro_name_shape
};

// The record named by `length` bytes at `name` (whose macro_name_hash is
// `hash`), or null.
macro* index_find(const macro_index* index, const char* name, int length, uint32_t hash);
// Files m under its name, which must not be in the index yet.
void index_insert(macro_index* index, macro* m, uint32_t hash);
// Takes m out of the index.
void index_remove(macro_index* index, const macro* m, uint32_t hash);

// True when no macro can have a name of this shape.
inline bool shape_surely_absent(const macro_index* index, uint32_t shape) {
    return !(index->shapes[shape >> 6] >> (shape & 63) & 1);
}

// True when no macro can have a name of this hash.
inline bool index_surely_absent(const macro_index* index, uint32_t hash) {
    return !(index->seen[(hash >> 6) & 1023] >> (hash & 63) & 1);
}

}  // namespace pass1
