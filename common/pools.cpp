// Record pools over the checking heap.
//
// The heap checks every release against its whole live chain, so the many
// small records of a run must not be heap blocks of their own.  Fixed-size
// records are cut from chunks and recycled through free chains (the chain
// link lives in a record's first pointer-sized bytes while it is free);
// 4-byte SBS cells and saved strings are bump-allocated from 2048-byte
// blocks and never given back.  The typed pools that use chunk_take keep
// their own counters in pool_stats; the SBS and string counters are kept
// here.
#include "common/pools.h"

#include <cstring>

#include "common/heap.h"

namespace {

constexpr int sbs_block_cells = 512;
constexpr int sbs_cell_bytes = 4;
constexpr int string_block_bytes = 2048;

// The SBS and string blocks, reset by pools_reset.
struct bump_state {
    bump_block sbs;
    bump_block strings;
};
bump_state bump;

}  // namespace

int32_t heap_extra_bytes = 0;
pool_counters pool_stats = {};

void pools_reset() {
    bump = bump_state{};
    pool_stats = pool_counters{};
    heap_extra_bytes = 0;
}

bool bump_new_block(bump_block* b, int32_t block_bytes, bool zeroed, int32_t* blocks) {
    void* block = zeroed ? heap_calloc(uint16_t(block_bytes), 1) : heap_alloc(uint32_t(block_bytes));
    b->next = static_cast<char*>(block);
    b->left = block ? block_bytes : 0;
    if (!block) return false;
    ++*blocks;
    return true;
}

char* bump_take(bump_block* b, int32_t bytes, int32_t block_bytes, bool zeroed, int32_t* blocks) {
    if (b->left < bytes && !bump_new_block(b, block_bytes, zeroed, blocks)) return nullptr;
    char* p = b->next;
    b->next += bytes;
    b->left -= bytes;
    return p;
}

void* chunk_take(void** free_chain, uint16_t record_size, uint16_t per_chunk) {
    if (!*free_chain) {
        uint8_t* chunk = static_cast<uint8_t*>(heap_alloc(uint32_t(record_size) * per_chunk));
        if (!chunk) return nullptr;
        // Pushed in address order, so the chunk's last record comes out first.
        for (uint16_t i = 0; i < per_chunk; i++) {
            void* record = chunk + size_t(i) * record_size;
            std::memcpy(record, free_chain, sizeof(void*));
            *free_chain = record;
        }
    }
    void* record = *free_chain;
    std::memcpy(free_chain, record, sizeof(void*));
    std::memset(record, 0, record_size);
    return record;
}

void* sbs_take(int cells) {
    if (cells <= 0) return nullptr;
    pool_stats.sbs_cells += cells;
    if (cells > sbs_block_cells) {
        // Larger than any block: a zeroed block of its own, so the caller
        // never writes past what it was given.  The size is reckoned
        // without wrapping (a 16-bit product gave too small a block);
        // a request the heap cannot serve fails as out of memory.
        pool_stats.sbs_blocks++;
        uint64_t bytes = uint64_t(cells) * sbs_cell_bytes;
        void* p = heap_alloc(bytes > 0xFFFFu ? 0xFFFFu : uint32_t(bytes));
        if (p) std::memset(p, 0, size_t(bytes));
        return p;
    }
    return bump_take(&bump.sbs, cells * sbs_cell_bytes, sbs_block_cells * sbs_cell_bytes, true,
                     &pool_stats.sbs_blocks);
}

char* string_save(const char* s) {
    if (!s) s = "";
    size_t need = std::strlen(s) + 1;
    pool_stats.string_bytes += int32_t(need);
    if (need > size_t(string_block_bytes)) {
        // Longer than a block: a block of its own (a request the heap
        // cannot serve ends the run as out of memory).
        pool_stats.string_blocks++;
        char* p = static_cast<char*>(heap_alloc(need > 0xFFFFu ? 0xFFFFu : uint32_t(need)));
        if (p) std::memcpy(p, s, need);
        return p;
    }
    char* p = bump_take(&bump.strings, int32_t(need), string_block_bytes, false, &pool_stats.string_blocks);
    if (p) std::memcpy(p, s, need);
    return p;
}
