// A second index over the macro table: an open-addressing hash table from a
// macro's name to its record, so that finding a name costs the same however
// many macros there are (the 1021 chains keep their order for everything
// that walks them), and a bitmap of hash values in front of it, so that a
// name no macro has is turned away without touching the slots.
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
};

// The record named by `length` bytes at `name` (whose macro_name_hash is
// `hash`), or null.
macro* index_find(const macro_index* index, const char* name, int length, uint32_t hash);
// Files m under its name, which must not be in the index yet.
void index_insert(macro_index* index, macro* m, uint32_t hash);
// Takes m out of the index.
void index_remove(macro_index* index, const macro* m, uint32_t hash);

// True when no macro can have a name of this hash.
inline bool index_surely_absent(const macro_index* index, uint32_t hash) {
    return !(index->seen[(hash >> 6) & 1023] >> (hash & 63) & 1);
}

}  // namespace pass1
