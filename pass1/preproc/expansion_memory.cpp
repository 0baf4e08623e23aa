// The expansion memory (see expansion_memory.h).
//
// A block has an 8-byte header in front of its data: its byte count, for
// the copy of a resize and the count of its release.  Blocks are cut one
// behind the other from chunks of 256 KiB that are kept for the next line;
// a block larger than a chunk, and with AddressSanitizer every block, is
// an allocation of its own, so that the sanitizer sees a write past a
// block and a use of one given back.
#include "pass1/preproc/expansion_memory.h"

#include <cstring>
#include <memory>
#include <new>
#include <unordered_set>
#include <vector>

#include "common/heap.h"

namespace pass1 {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool own_allocations = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool own_allocations = true;
#else
constexpr bool own_allocations = false;
#endif
#else
constexpr bool own_allocations = false;
#endif

constexpr size_t header_bytes = 16;  // keeps the data 16-byte aligned
constexpr size_t chunk_bytes = 256 << 10;

struct expansion_memory_state {
    int depth = 0;  // expansions in progress
    int live = 0;   // blocks not given back
    std::vector<std::unique_ptr<char[]>> chunks;
    size_t chunk = 0;  // the chunk being cut
    size_t used = 0;   // bytes cut from it
    std::vector<std::unique_ptr<char[]>> large;  // blocks of their own, until the region is given back
    std::unordered_set<char*> own;  // with AddressSanitizer: the blocks not given back
};
expansion_memory_state mem;

uint32_t& size_of(char* data) { return *reinterpret_cast<uint32_t*>(data - header_bytes); }
bool own_block(uint32_t n) { return own_allocations || n + header_bytes > chunk_bytes; }

char* cut(uint32_t n) {
    size_t need = (size_t(n) + header_bytes + 15) & ~size_t(15);
    char* at;
    if (own_allocations) {
        at = new char[need];
        mem.own.insert(at);
    } else if (own_block(n)) {
        mem.large.emplace_back(new char[need]);
        at = mem.large.back().get();
    } else {
        if (mem.chunk < mem.chunks.size() && mem.used + need > chunk_bytes) mem.chunk++, mem.used = 0;
        if (mem.chunk == mem.chunks.size()) mem.chunks.emplace_back(new char[chunk_bytes]);
        at = mem.chunks[mem.chunk].get() + mem.used;
        mem.used += need;
    }
    return at + header_bytes;
}

// Everything cut is free again.
void give_back() {
    mem.chunk = mem.used = 0;
    mem.large.clear();
}

}  // namespace

void expansion_memory_begin() { mem.depth++; }

void expansion_memory_end() {
    int depth = --mem.depth;
    if (depth == 0 && mem.live == 0) give_back();
}

char* scratch_take(uint32_t n) {
    if (n == 0) return nullptr;
    char* data = cut(n);
    size_of(data) = n;
    mem.live++;
    heap_count_taken(n);
    return data;
}

void scratch_release(char* p) {
    if (!p) return;
    uint32_t n = size_of(p);
    int live = --mem.live;
    heap_count_released(n);
    if (own_allocations) {
        mem.own.erase(p - header_bytes);
        delete[] (p - header_bytes);
    }
    // Outside any expansion (an argument read for a call that is not
    // expanded) the region is given back once nothing in it is live.
    if (live == 0 && mem.depth == 0) give_back();
}

char* scratch_resize(char* p, uint32_t n) {
    // As the heap does it: the new block first, then the copy, then the
    // old block goes.
    char* q = scratch_take(n);
    if (!p || !q) return q;
    uint32_t old_n = size_of(p);
    std::memcpy(q, p, old_n < n ? old_n : n);
    scratch_release(p);
    return q;
}

void reset_expansion_memory() {
    // A run that ended inside an expansion left blocks behind.
    for (char* at : mem.own) delete[] at;
    mem = expansion_memory_state{};
}

}  // namespace pass1
