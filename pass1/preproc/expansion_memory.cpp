// The expansion memory (see expansion_memory.h).
//
// A block has a 16-byte header in front of its data: its byte count, for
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
#include "common/sanitizer.h"

namespace pass1 {

namespace {

constexpr bool own_allocations = address_sanitizer_build;

constexpr size_t header_bytes = 16;  // keeps the data 16-byte aligned
constexpr size_t chunk_bytes = 256 << 10;

struct expansion_memory_state {
    int depth = 0;  // expansions in progress
    int live = 0;   // blocks not given back
    std::vector<std::unique_ptr<char[]>> chunks;
    size_t chunk = 0;  // the chunk being cut
    char* next = nullptr;   // its first byte not yet cut
    char* limit = nullptr;  // its end
    std::vector<std::unique_ptr<char[]>> large;  // blocks of their own, until the region is given back
    std::unordered_set<char*> own;  // with AddressSanitizer: the blocks not given back
};
expansion_memory_state mem;

uint32_t& size_of(char* data) { return *reinterpret_cast<uint32_t*>(data - header_bytes); }
bool own_block(uint32_t n) { return own_allocations || n + header_bytes > chunk_bytes; }

// The next chunk (kept from an earlier line, or a new one) becomes the one
// being cut.
[[gnu::noinline]] void next_chunk() {
    if (mem.next) mem.chunk++;
    if (mem.chunk == mem.chunks.size()) mem.chunks.emplace_back(new char[chunk_bytes]);
    mem.next = mem.chunks[mem.chunk].get();
    mem.limit = mem.next + chunk_bytes;
}

[[gnu::noinline]] char* cut_own(size_t need) {
    char* at = new char[need];
    if (own_allocations) mem.own.insert(at);
    else mem.large.emplace_back(at);
    return at + header_bytes;
}

inline char* cut(uint32_t n) {
    size_t need = (size_t(n) + header_bytes + 15) & ~size_t(15);
    if (own_block(n)) return cut_own(need);
    if (size_t(mem.limit - mem.next) < need) next_chunk();
    char* at = mem.next;
    mem.next += need;
    return at + header_bytes;
}

// Everything cut is free again.
void give_back() {
    mem.chunk = 0;
    mem.next = mem.limit = nullptr;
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

char* scratch_keep_as(char* p, uint32_t n) {
    heap_count_taken(n);
    heap_count_released(size_of(p));
    size_of(p) = n;
    return p;
}

void scratch_count_taken(uint32_t n) { heap_count_taken(n); }
void scratch_count_released(uint32_t n) { heap_count_released(n); }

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
