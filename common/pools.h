// Record pools over the checking heap: fixed-size records cut from chunks and
// recycled through free chains, 4-byte SBS cells and saved strings taken from
// 2048-byte blocks.  Counters feed the -X statistics.
#pragma once
#include <cstdint>

// Pops a zeroed record of record_size bytes from *free_chain, first cutting a
// new chunk of per_chunk records when the chain is empty (a caller that counts
// chunks tests *free_chain for null before the call).  While a record is on a
// chain its first pointer-sized bytes hold the link to the next one.
void* chunk_take(void** free_chain, uint16_t record_size, uint16_t per_chunk);
// A bump block: pieces cut one behind the other from a block of the heap,
// never given back one by one.  SBS cells, saved strings and pass1's macro
// strings are each cut from one.
struct bump_block {
    char* next = nullptr;
    int32_t left = 0;  // bytes left in the current block
};
// Takes a new block of block_bytes from the heap (zeroed when asked) and
// counts it in *blocks; false, with nothing left, when the heap has none.
bool bump_new_block(bump_block* b, int32_t block_bytes, bool zeroed, int32_t* blocks);
// Cuts `bytes` (at most block_bytes) from b's block, first taking a new one
// when they do not fit.  Null when the heap has no block.
char* bump_take(bump_block* b, int32_t bytes, int32_t block_bytes, bool zeroed, int32_t* blocks);

void* sbs_take(int cells);          // k consecutive zeroed 4-byte cells (k <= 512)
char* string_save(const char* s);   // copy kept for the run (length < 2048)

extern int32_t heap_extra_bytes;    // fixed tables and buffers outside the pools

// Counters that the pool owners keep and -X prints (32 bits: a large file
// passes 32767 of them).
struct pool_counters {
    int32_t nodes_in_use, nodes_high, node_chunks;
    int32_t node_chunk_bytes;
    int32_t strcts, strct_chunks;
    int32_t strct_chunk_bytes;
    int32_t symbols_in_use, symbols_high, symbol_chunks;
    int32_t symbol_chunk_bytes;
    int32_t sbs_cells;
    int32_t sbs_blocks;
    int32_t string_bytes;
    int32_t string_blocks;
    int32_t macros;                 // macros currently defined
    int32_t macro_records_bytes;    // bytes of 256 macro records
    int32_t macro_string_bytes;
    int32_t macro_string_blocks;
};
extern pool_counters pool_stats;

// Forgets the current SBS and string blocks and zeroes pool_stats and
// heap_extra_bytes (used with heap_init when a run starts afresh).
void pools_reset();
