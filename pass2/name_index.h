// A second index over records that are kept in other structures (the global
// table's records, the file-name list): an open-addressing hash table from a
// record's name to the record's number, so that finding a name costs the
// same however many names there are.  A slot is 8 bytes: the name's hash,
// so that a probe past another name costs no visit to that name's record,
// and the record's number, which the owner turns into the record.  Slots
// live in pages of the checking heap (every block stays below its 64 KiB
// limit); the table doubles when half full.
#pragma once
#include <cstdint>

namespace pass2 {

struct index_slot {
    uint32_t hash;
    uint32_t ref;  // 1 + the record's number; 0: an empty slot
};

constexpr uint32_t index_page_slots = 4096;
constexpr uint32_t index_max_pages = 65536;  // at most 256M slots, 128M names

struct name_index {
    const char* (*key_of)(uint32_t number);  // the name of record number
    index_slot* pages[index_max_pages];
    uint32_t capacity;  // slots, a power of two; 0 before the first insert
    uint32_t count;
};

constexpr uint32_t index_none = UINT32_MAX;

uint32_t index_hash(const char* name);
// The number of the record of the name, or index_none.
uint32_t index_find(const name_index* index, const char* name, uint32_t hash);
// A reader that knows the names it will look up next asks the processor
// for what those lookups read, so that their cache misses overlap: first
// the slot where each search starts (index_prefetch_slot), then, once the
// slots are at hand, the record of a slot that holds the hash, whose number
// index_home_record gives (index_none when the slot holds another hash).
void index_prefetch_slot(const name_index* index, uint32_t hash);
uint32_t index_home_record(const name_index* index, uint32_t hash);
// The name must not be present yet.
void index_insert(name_index* index, uint32_t number, uint32_t hash);
// Makes room for `names` names in all, so that inserting them moves no
// record; where the heap has not the room, the table grows later as needed.
void index_reserve(name_index* index, uint64_t names);
void index_reset(name_index* index);  // forgets every record (pages are abandoned)

}  // namespace pass2
