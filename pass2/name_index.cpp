// The name index: linear probing over paged slots (see name_index.h).
// Growing allocates the doubled table first, moves every record over and
// then gives the old pages back, so at most three halves of the final size
// are ever held at once.
#include "pass2/name_index.h"

#include <cstring>

#include "common/heap.h"
#include "pass2/run.h"

namespace pass2 {

uint32_t index_hash(const char* name) {
    // FNV-1a over the bytes of the name.
    uint32_t h = 2166136261u;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; p++)
        h = (h ^ *p) * 16777619u;
    return h;
}

static index_slot& slot(index_slot* const* pages, uint32_t i) {
    return pages[i / index_page_slots][i % index_page_slots];
}

uint32_t index_find(const name_index* index, const char* name, uint32_t hash) {
    if (index->capacity == 0) return index_none;
    uint32_t mask = index->capacity - 1;
    for (uint32_t i = hash & mask;; i = (i + 1) & mask) {
        const index_slot& s = slot(index->pages, i);
        if (!s.ref) return index_none;
        if (s.hash == hash && std::strcmp(index->key_of(s.ref - 1), name) == 0) return s.ref - 1;
    }
}

void index_prefetch_slot(const name_index* index, uint32_t hash) {
    if (index->capacity) __builtin_prefetch(&slot(index->pages, hash & (index->capacity - 1)));
}

uint32_t index_home_record(const name_index* index, uint32_t hash) {
    if (index->capacity == 0) return index_none;
    const index_slot& s = slot(index->pages, hash & (index->capacity - 1));
    return s.ref && s.hash == hash ? s.ref - 1 : index_none;
}

static void place(index_slot* const* pages, uint32_t capacity, uint32_t ref, uint32_t hash) {
    uint32_t mask = capacity - 1;
    uint32_t i = hash & mask;
    while (slot(pages, i).ref) i = (i + 1) & mask;
    slot(pages, i) = index_slot{hash, ref};
}

// Moves the records over into a table of `capacity` slots.  Without
// `must` a table that cannot be had leaves the index as it is (false).
static bool grow_to(name_index* index, uint32_t capacity, bool must) {
    uint32_t page_count = capacity / index_page_slots;
    if (page_count > index_max_pages || capacity < index->capacity) {
        if (must) out_of_memory();
        return false;
    }
    static index_slot* fresh[index_max_pages];
    // A table that is only wished for may find the heap spent: that is no
    // fault of the run, which goes on with the table it has.
    uint8_t flags = heap_flags;
    if (!must) heap_flags = uint8_t(heap_flags & ~heap_fail_is_error);
    for (uint32_t p = 0; p < page_count; p++) {
        fresh[p] = static_cast<index_slot*>(heap_alloc(index_page_slots * sizeof(index_slot)));
        if (!fresh[p]) {
            heap_flags = flags;
            if (must) out_of_memory();
            while (p > 0) heap_free(fresh[--p]);
            return false;
        }
        std::memset(fresh[p], 0, index_page_slots * sizeof(index_slot));
    }
    heap_flags = flags;
    // The hashes are kept, so no name is read again; the slot a record
    // moves to is asked for a few records ahead, as the new table is far
    // larger than the caches.
    constexpr uint32_t ahead = 16;
    uint32_t mask = capacity - 1;
    for (uint32_t i = 0; i < index->capacity; i++) {
        if (i + ahead < index->capacity) {
            const index_slot& later = slot(index->pages, i + ahead);
            if (later.ref) __builtin_prefetch(&slot(fresh, later.hash & mask), 1);
        }
        const index_slot& s = slot(index->pages, i);
        if (s.ref) place(fresh, capacity, s.ref, s.hash);
    }
    for (uint32_t p = 0; p < index->capacity / index_page_slots; p++) heap_free(index->pages[p]);
    std::memcpy(index->pages, fresh, page_count * sizeof(index_slot*));
    index->capacity = capacity;
    return true;
}

static void grow(name_index* index) {
    grow_to(index, index->capacity ? index->capacity * 2 : index_page_slots, true);
}

void index_reserve(name_index* index, uint64_t names) {
    uint64_t capacity = index_page_slots;
    while (capacity < 2 * names && capacity < uint64_t(index_max_pages) * index_page_slots) capacity *= 2;
    if (capacity > index->capacity) grow_to(index, uint32_t(capacity), false);
}

void index_insert(name_index* index, uint32_t number, uint32_t hash) {
    if (uint64_t(index->count + 1) * 2 > index->capacity) grow(index);
    place(index->pages, index->capacity, number + 1, hash);
    index->count++;
}

void index_reset(name_index* index) {
    index->capacity = 0;
    index->count = 0;
}

}  // namespace pass2
