// Typed record pools over chunk_take.
//
// Nodes and symbols are taken and released all through a run (every
// expression tree, every closed scope), so they are recycled through free
// chains instead of going back to the checking heap, whose release walks
// every live block.  strct records are never released.  Each pool counts
// what it hands out in pool_stats for the -X statistics: records in use and
// the high-water mark, chunks cut and the bytes of one chunk.
#include "pass1/decl/record_pools.h"

#include <cstddef>
#include <cstring>

#include "common/pools.h"
#include "pass1/decl/symbols.h"
#include "pass1/expr/node.h"
#include "pass1/preproc/lexer.h"
#include "pass1/preproc/source_input.h"

// The fuzz build (NERAK_HEAP_POISON) also marks a released node or symbol
// as untouchable, all but its free-chain link and its freed byte, so that
// a use of a record after its release is reported where it happens.
#ifdef NERAK_HEAP_POISON
#include <sanitizer/asan_interface.h>
#define RECORD_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define RECORD_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define RECORD_POISON(p, n) ((void)(p), (void)(n))
#define RECORD_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace pass1 {

// A chunk is one heap block, which must stay below the heap's 0xFFFE limit.
static_assert(sizeof(node) * nodes_per_chunk < 0xFFFE);
static_assert(sizeof(symbol) * symbols_per_chunk < 0xFFFE);
static_assert(sizeof(strct) * strcts_per_chunk < 0xFFFE);

namespace {

struct pool_chains {
    void* nodes = nullptr;
    void* symbols = nullptr;
    void* strcts = nullptr;
};
pool_chains chains;

// A record off the chain, cleared; chunk_take cuts a new chunk (counted)
// when the chain is empty.  The common case, a recycled record, is done
// here so that the clearing is a fixed-size store the compiler inlines.
template <size_t Size>
void* take(void** chain, uint16_t per_chunk, int32_t& chunks, int32_t& chunk_bytes) {
    static_assert(Size < 0x10000);
    if (void* record = *chain) {
        std::memcpy(chain, record, sizeof(void*));
        std::memset(record, 0, Size);
        return record;
    }
    chunks++;
    chunk_bytes = int32_t(Size) * per_chunk;
    return chunk_take(chain, uint16_t(Size), per_chunk);
}

// Pushes a released record back on its chain; the link overlays its first
// pointer-sized bytes.
void give_back(void** chain, void* record) {
    *static_cast<void**>(record) = *chain;
    *chain = record;
}

}  // namespace

node* node_new() {
    if (chains.nodes) RECORD_UNPOISON(chains.nodes, sizeof(node));
    auto* p = static_cast<node*>(take<sizeof(node)>(&chains.nodes, nodes_per_chunk,
                                      pool_stats.node_chunks, pool_stats.node_chunk_bytes));
    if (!p) return nullptr;
    p->line = lexer.token_line;
    pool_stats.nodes_in_use++;
    if (pool_stats.nodes_in_use > pool_stats.nodes_high)
        pool_stats.nodes_high = pool_stats.nodes_in_use;
    return p;
}

void node_release(node* p) {
    if (!p || p->freed) return;
    give_back(&chains.nodes, p);
    p->freed = 1;
    RECORD_POISON(reinterpret_cast<char*>(p) + sizeof(void*),
                  offsetof(node, freed) - sizeof(void*));
    pool_stats.nodes_in_use--;
}

symbol* symbol_new() {
    if (chains.symbols) RECORD_UNPOISON(chains.symbols, sizeof(symbol));
    auto* p = static_cast<symbol*>(take<sizeof(symbol)>(&chains.symbols, symbols_per_chunk,
                                        pool_stats.symbol_chunks,
                                        pool_stats.symbol_chunk_bytes));
    if (!p) return nullptr;
    p->line = lexer.token_line;
    p->file = src.current_file ? src.current_file->text : nullptr;
    pool_stats.symbols_in_use++;
    if (pool_stats.symbols_in_use > pool_stats.symbols_high)
        pool_stats.symbols_high = pool_stats.symbols_in_use;
    return p;
}

void symbol_release(symbol* p) {
    if (!p || p->freed) return;
    give_back(&chains.symbols, p);
    p->freed = 1;
    RECORD_POISON(reinterpret_cast<char*>(p) + sizeof(void*),
                  offsetof(symbol, freed) - sizeof(void*));
    pool_stats.symbols_in_use--;
}

strct* strct_new() {
    auto* p = static_cast<strct*>(take<sizeof(strct)>(&chains.strcts, strcts_per_chunk,
                                       pool_stats.strct_chunks,
                                       pool_stats.strct_chunk_bytes));
    if (p) pool_stats.strcts++;
    return p;
}

void reset_record_pools() {
    chains = pool_chains{};
    pool_stats.nodes_in_use = pool_stats.nodes_high = pool_stats.node_chunks = 0;
    pool_stats.node_chunk_bytes = 0;
    pool_stats.strcts = pool_stats.strct_chunks = 0;
    pool_stats.strct_chunk_bytes = 0;
    pool_stats.symbols_in_use = pool_stats.symbols_high = pool_stats.symbol_chunks = 0;
    pool_stats.symbol_chunk_bytes = 0;
}

}  // namespace pass1
