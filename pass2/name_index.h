// A second index over records that are kept in other structures (the global
// table's records, the file-name list): an open-addressing hash table from a
// record's name to the record, so that finding a name costs the same however
// many names there are.  Each slot keeps the name's hash beside the record,
// so that a probe past another name costs no visit to that name's record.
// Slots live in pages of the checking heap (every block stays below its
// 64 KiB limit); the table doubles when half full.
#pragma once
#include <cstdint>

namespace pass2 {

struct index_slot {
    void* record;   // null: an empty slot
    uint32_t hash;
};

constexpr uint32_t index_page_slots = 2048;
constexpr uint32_t index_max_pages = 131072;  // at most 256M slots, 128M names

struct name_index {
    const char* (*key_of)(const void* record);
    index_slot* pages[index_max_pages];
    uint32_t capacity;  // slots, a power of two; 0 before the first insert
    uint32_t count;
};

uint32_t index_hash(const char* name);
void* index_find(const name_index* index, const char* name, uint32_t hash);
// A reader that knows the names it will look up next asks the processor
// for what those lookups read, so that their cache misses overlap: first
// the slot where each search starts, then, once the slots are at hand, the
// record of a slot that holds the hash.  Neither changes anything.
void index_prefetch_slot(const name_index* index, uint32_t hash);
void index_prefetch_record(const name_index* index, uint32_t hash);
// The name must not be present yet.
void index_insert(name_index* index, void* record, uint32_t hash);
void index_reset(name_index* index);  // forgets every record (pages are abandoned)

}  // namespace pass2
