// The checking heap.
//
// All dynamic data of the passes lives here rather than in the run-time
// library's allocator, so that every block can be verified when it is given
// back.  Memory is an arena reserved from the system and handed out in
// 16-byte units from a bump pointer at its top ("the program's memory grows
// at its top").  A request of n bytes takes n / 16 + 2 units:
//
//   offset  0  uint32  link to the next live block (unit index; 0 = none)
//          4  uint32  size of the block in units
//          8  uint32  requested byte count n
//         12  uint16  padding
//         14  uint16  guard word 0xFF1B
//         16  n bytes the caller's data
//       16+n  byte    sentinel 0x7F
//
// The guard sits right below the data and the sentinel right above it, so a
// write just outside the block is seen when the block is checked.  Live
// blocks form one chain, newest first.  So that a release need not walk the
// chain, a side table beside the arena holds for the first unit of every
// live block the block before it in the chain, plus one (0: the unit starts
// no live block); a release unlinks its block in constant time, and a
// pointer that is no live block is told at once.  Free blocks form a
// circular list in address order with a rover, and a released block merges
// with free neighbours on both sides.  Unit index 0 is never handed out, so
// 0 can mean "no block".  Links are 32-bit unit indices because the arena is
// far larger than 64 KiB units.
//
// A growing heap reserves address room for many arenas at once, one behind
// the other, and hands out the first; when it is spent, the next is taken
// on (the machine's memory allowing), so blocks go on at the same top and
// a unit index is the same offset from the same base in every arena.  Pages
// are only backed once touched, so room not taken costs nothing.  The first
// arena is what the heap always was: its guards, counts and figures are
// those of a run that needs no more.
//
// Faults are numbered heap errors (261-265).  Depending on the control flags
// they are returned as a failure result or passed to the error routine,
// which calls the installed callback and exits with 254 if it returns.
#include "common/heap.h"

#include <sys/mman.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/process_exit.h"

// The fuzz build (NERAK_HEAP_POISON, with AddressSanitizer) marks the bytes
// of the arena that no caller may touch: what lies behind a block's data
// and sentinel, free blocks behind their header, and the untaken top.  A
// read or write there is then reported where it happens rather than, at
// best, as a bad guard or sentinel when the block is released.  Headers and
// sentinels stay addressable, so the heap's own checks work as ever.
#ifdef NERAK_HEAP_POISON
#include <sanitizer/asan_interface.h>
#define HEAP_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define HEAP_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define HEAP_POISON(p, n) ((void)(p), (void)(n))
#define HEAP_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

constexpr uint32_t unit = 16;
constexpr uint16_t guard_word = 0xFF1B;
constexpr uint8_t sentinel_byte = 0x7F;
constexpr uint32_t default_arena = 256u << 20;
// Unit indices are 32-bit; 2^31 units keep every unit count and offset
// computed in 32 bits clear of wrapping.
constexpr uint32_t max_arena_units = uint32_t(1) << 31;
// The smallest arena worth mapping when a larger one is refused (64 KiB).
constexpr uint32_t min_arena_units = 4096;
// The arenas a growing heap reserves room for (32 GiB of 256 MiB arenas).
constexpr uint32_t growing_arenas = 128;

struct live_header {
    uint32_t link;
    uint32_t size;
    uint32_t requested;
    uint16_t pad;
    uint16_t guard;
};
static_assert(sizeof(live_header) == unit);

struct free_header {
    uint32_t next;
    uint32_t size;
    uint32_t prev;
};

// Heap state, reset together by heap_init.
struct heap_state {
    uint8_t* base = nullptr;    // unit 0 of the arena
    uint32_t* back = nullptr;   // per unit: 1 + the previous live block, 0 when not a live block
    uint32_t units = 0;         // units mapped: the arenas reserved
    uint32_t limit = 0;         // units of the arenas taken on so far: top stays below
    uint32_t first_limit = 0;   // the limit of the first arena alone
    uint32_t arena_units = 0;   // size of a further arena; 0: the heap does not grow
    uint32_t top = 1;           // first unit not yet taken (unit 0 is reserved)
    uint32_t live_head = 0;     // newest live block
    uint32_t rover = 0;         // free-list rover, 0 when the list is empty
    uint32_t free_blocks = 0;   // length of the free list, bounds its walks
    int32_t live_blocks = 0;
    uint32_t operations = 0;    // allocations and releases done, for heap_operations
    int64_t live_bytes = 0;     // wide: an arena grown for pass2 may hold more than 2 GB
    bool in_error = false;      // the error routine is running
    bool arena_refused = false; // no arena would map: every allocation fails
    bool arena_reduced = false; // the arena is smaller than was asked for
    int fatal_error = 0;        // code the error routine was entered with
};
heap_state heap;

uint8_t* unit_address(uint32_t index) { return heap.base + size_t(index) * unit; }
live_header* live_at(uint32_t index) { return reinterpret_cast<live_header*>(unit_address(index)); }
free_header* free_at(uint32_t index) { return reinterpret_cast<free_header*>(unit_address(index)); }

void ensure_arena() { heap_grow_as_needed(); }

// Second entry while an error is being handled means the callback itself
// failed: nothing sensible is left to do.
[[noreturn]] void heap_error_routine(int code) {
    if (heap.in_error) std::abort();
    heap.in_error = true;
    heap.fatal_error = code;
    if (heap_error_callback) heap_error_callback(254, code);
    process_exit(254);
}

// Raises a heap error: returned as -1 when the flags say so, otherwise the
// error routine ends the run.
int raise_error(int code) {
    if (heap_flags & heap_return_errors) return -1;
    if (code == heap_not_live && (heap_flags & heap_return_not_live)) return -1;
    heap_error_routine(code);
}

void* allocation_failed() {
    if ((heap_flags & heap_fail_is_error) && !(heap_flags & heap_return_errors))
        heap_error_routine(heap_no_memory);
    return nullptr;
}

void free_list_unlink(uint32_t b) {
    free_header* f = free_at(b);
    heap.free_blocks--;
    if (f->next == b) {
        heap.rover = 0;
        return;
    }
    free_at(f->prev)->next = f->next;
    free_at(f->next)->prev = f->prev;
    if (heap.rover == b) heap.rover = f->prev;
}

// Takes u units from the free list (first fit from the rover), or 0.
uint32_t take_from_free_list(uint32_t u) {
    if (!heap.rover) return 0;
    uint32_t b = heap.rover;
    uint32_t steps = 0;
    do {
        // A list longer than its count was overwritten from outside.
        if (steps++ > heap.free_blocks || b >= heap.top) heap_error_routine(heap_bad_guard);
        free_header* f = free_at(b);
        if (f->size >= u) {
            uint32_t prev = f->prev;
            if (f->size == u) {
                free_list_unlink(b);
                if (heap.rover) heap.rover = prev;
                return b;
            }
            f->size -= u;
            heap.rover = prev;
            return b + f->size;
        }
        b = f->next;
    } while (b != heap.rover);
    return 0;
}

// Inserts block b of size units into the address-ordered free list and
// merges it with free neighbours directly below and above.  Returns the
// (possibly merged) free block holding b.
uint32_t free_list_insert(uint32_t b, uint32_t size) {
    free_header* nb = free_at(b);
    nb->size = size;
    heap.free_blocks++;
    if (!heap.rover) {
        nb->next = nb->prev = b;
        heap.rover = b;
        return b;
    }
    // Find p with p < b < p->next, or the wrap point when b is below the
    // lowest or above the highest free block.
    uint32_t p = heap.rover;
    for (uint32_t steps = 0;; steps++) {
        if (steps > heap.free_blocks || p >= heap.top) heap_error_routine(heap_bad_guard);
        uint32_t n = free_at(p)->next;
        if (p < b && b < n) break;
        if (n <= p && (b > p || b < n)) break;
        p = n;
    }
    uint32_t n = free_at(p)->next;
    nb->prev = p;
    nb->next = n;
    free_at(p)->next = b;
    free_at(n)->prev = b;
    // Merge with the block above.
    if (n != b && b + nb->size == n) {
        nb->size += free_at(n)->size;
        free_list_unlink(n);
    }
    // Merge with the block below.
    if (p != b && p + free_at(p)->size == b) {
        free_at(p)->size += nb->size;
        free_list_unlink(b);
        b = p;
    }
    heap.rover = free_at(b)->prev;
    return b;
}

// Unit index of the block whose data p points at, or 0 when p is not the
// data position of a unit-aligned block inside the taken part of the arena.
inline uint32_t block_of(const void* p) {
    uintptr_t a = reinterpret_cast<uintptr_t>(p);
    uintptr_t base = reinterpret_cast<uintptr_t>(heap.base);
    // Unsigned: a pointer below the arena wraps to a huge offset.
    uintptr_t offset = a - base - unit;
    if (!heap.base || a < base || offset < unit || offset >= uintptr_t(heap.top - 1) * unit) return 0;
    if (offset % unit) return 0;
    return uint32_t(offset / unit);
}

// The checks of heap_check on a non-null p: the unit index of p's block,
// or 0 with *failure set to what heap_check returns for a fault that the
// flags let it return.  With unlink the block leaves the live chain.
inline uint32_t checked_block(void* p, bool unlink, int* failure) {
    uint32_t b = block_of(p);
    uint32_t* back = heap.back;
    if (!b || back[b] == 0) return *failure = raise_error(heap_not_live), 0;
    live_header* h = live_at(b);
    if (h->guard != guard_word) return *failure = raise_error(heap_bad_guard), 0;
    // A header whose size or count no longer fits is as broken as a bad
    // guard; checking it keeps the sentinel test inside the block.  So is a
    // link that leaves the taken part or whose block does not point back.
    uint32_t top = heap.top;
    uint32_t size = h->size;
    if (size < 2 || size > top - b || h->requested > size * unit - unit - 1)
        return *failure = raise_error(heap_bad_guard), 0;
    uint32_t next = h->link;
    uint32_t prev = back[b] - 1;
    if (next >= top || (next && back[next] != b + 1) || prev >= top ||
        (prev ? live_at(prev)->link : heap.live_head) != b)
        return *failure = raise_error(heap_bad_guard), 0;
    if (static_cast<uint8_t*>(p)[h->requested] != sentinel_byte)
        return *failure = raise_error(heap_bad_sentinel), 0;
    if (unlink) {
        if (prev) live_at(prev)->link = next;
        else heap.live_head = next;
        if (next) back[next] = prev + 1;
        back[b] = 0;
    }
    return b;
}

}  // namespace

uint8_t heap_flags = 0;
int (*heap_error_callback)(int value, int code) = nullptr;

namespace {

// Maps an arena of units units and its side table; false (nothing mapped)
// when the system refuses either.
bool map_arena(uint32_t units, uint8_t** base, uint32_t** back) {
    // Pages are only backed once touched, so a large arena costs what is
    // used of it.
    void* m = mmap(nullptr, size_t(units) * unit, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (m == MAP_FAILED) return false;
    void* b = mmap(nullptr, size_t(units) * sizeof(uint32_t), PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (b == MAP_FAILED) {
        munmap(m, size_t(units) * unit);
        return false;
    }
    *base = static_cast<uint8_t*>(m);
    *back = static_cast<uint32_t*>(b);
    return true;
}

void unmap_arena(uint32_t units, uint8_t* base, uint32_t* back) {
    munmap(base, size_t(units) * unit);
    munmap(back, size_t(units) * sizeof(uint32_t));
}

}  // namespace

namespace {

// The memory the machine can still give, from /proc/meminfo, or the
// largest figure when it cannot be read.
uint64_t machine_memory_available() {
    uint64_t kib = UINT64_MAX / 1024;
    if (FILE* f = std::fopen("/proc/meminfo", "r")) {
        char line[128];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "MemAvailable: %" SCNu64, &kib) == 1) break;
        std::fclose(f);
    }
    return kib * 1024;
}

// Takes on as many further arenas as a block of u units at the top needs;
// false when the heap does not grow, when its room is spent, or when the
// machine has not the memory for them (pages are taken as they are
// touched, so an arena the machine cannot back would end the process
// later, out of the run's hands).
bool take_further_arenas(uint32_t u) {
    if (!heap.arena_units || u > heap.units - heap.top) return false;
    uint32_t short_by = heap.top + u - heap.limit;
    uint64_t more = (uint64_t(short_by) + heap.arena_units - 1) / heap.arena_units * heap.arena_units;
    uint32_t limit = uint32_t(std::min<uint64_t>(heap.limit + more, heap.units));
    if (machine_memory_available() < uint64_t(limit - heap.limit) * (unit + sizeof(uint32_t))) return false;
    heap.limit = limit;
    return true;
}

// Maps room for `wanted` units, or, when the system refuses (an
// address-space limit), the largest room it allows with as much again
// left for the run-time library (see heap_init), and takes on the first
// arena of arena_units.
void set_up(uint32_t wanted, uint32_t arena_units, bool grows) {
    uint32_t units = std::max<uint32_t>(wanted, 2);
    uint32_t least = std::min(std::max<uint32_t>(arena_units, 2), min_arena_units);
    uint8_t* base = nullptr;
    uint32_t* back = nullptr;
    bool reduced = false;
    while (!map_arena(units, &base, &back)) {
        reduced = true;
        if (units <= least) {
            units = 0;
            break;
        }
        units /= 2;
    }
    if (reduced && units > least) {
        unmap_arena(units, base, back);
        units /= 2;
        if (!map_arena(units, &base, &back)) units = 0;
    }
    // Earlier arenas stay mapped: records that still point into one must
    // not fault, they are merely no longer part of the heap.
    heap = heap_state{};
    heap.arena_reduced = reduced;
    if (units == 0) {
        heap.arena_refused = true;
        return;
    }
    heap.base = base;
    heap.back = back;
    heap.units = units;
    heap.first_limit = heap.limit = std::min(std::max<uint32_t>(arena_units, 2), units);
    if (grows) heap.arena_units = heap.first_limit;
    // The poisoning build marks the first 256 MiB; blocks cut from further
    // up are marked as they are taken.
    HEAP_POISON(heap.base, std::min<size_t>(size_t(units) * unit, default_arena));
}

}  // namespace

void heap_init(uint64_t arena_bytes) {
    // Under an address-space limit (ulimit -v) the arena asked for may not
    // map.  It is then halved until one maps, and halved once more, so that
    // the run-time library keeps as much again for the containers and
    // buffers of the run.  When not even the smallest maps, the heap has no
    // arena and every allocation fails as memory being spent does.
    uint32_t units = uint32_t(std::min<uint64_t>(arena_bytes / unit, max_arena_units));
    set_up(units, units, false);
}

void heap_init_growing(uint64_t arena_bytes) {
    uint32_t units = uint32_t(std::min<uint64_t>(arena_bytes / unit, max_arena_units));
    set_up(uint32_t(std::min<uint64_t>(uint64_t(units) * growing_arenas, max_arena_units)), units, true);
}

void heap_grow_as_needed() {
    if (!heap.base && !heap.arena_refused) heap_init_growing(default_arena);
}

void heap_reset() {
    heap_flags = 0;
    heap_error_callback = nullptr;
    if (!heap.base) {
        bool refused = heap.arena_refused;
        heap = heap_state{};
        heap.arena_refused = refused;
        return;
    }
    uint8_t* base = heap.base;
    uint32_t* back = heap.back;
    uint32_t units = heap.units;
    uint32_t first_limit = heap.first_limit;
    uint32_t arena_units = heap.arena_units;
    bool reduced = heap.arena_reduced;
    // The part taken so far is zeroed, so that the next run sees what a
    // fresh arena gives it and runs stay independent of one another.
    HEAP_UNPOISON(base, size_t(heap.top) * unit);
    std::memset(base, 0, size_t(heap.top) * unit);
    HEAP_POISON(base, size_t(heap.top) * unit);
    std::memset(back, 0, size_t(heap.top) * sizeof(uint32_t));
    heap = heap_state{};
    heap.base = base;
    heap.back = back;
    heap.units = units;
    heap.first_limit = heap.limit = first_limit;
    heap.arena_units = arena_units;
    heap.arena_reduced = reduced;
}

int heap_fatal_error() { return heap.fatal_error; }

void* heap_alloc(uint32_t n) {
    if (n >= 0xFFFE) {
        ensure_arena();
        return allocation_failed();
    }
    return heap_alloc_large(n);
}

void* heap_alloc_large(uint32_t n) {
    if (n == 0) return nullptr;
    ensure_arena();
    // Units of the block; a request the arena cannot hold at all fails here
    // before the count could wrap.
    if (n / unit + 2 > heap.units) return allocation_failed();
    uint32_t u = n / unit + 2;
    uint32_t b = take_from_free_list(u);
    if (!b) {
        if (heap.limit - heap.top < u && !take_further_arenas(u)) return allocation_failed();
        b = heap.top;
        heap.top += u;
    }
    HEAP_POISON(unit_address(b), size_t(u) * unit);
    HEAP_UNPOISON(unit_address(b), size_t(unit) + n + 1);
    live_header* h = live_at(b);
    h->link = heap.live_head;
    h->size = u;
    h->requested = n;
    h->pad = 0;
    h->guard = guard_word;
    uint8_t* data = unit_address(b) + unit;
    data[n] = sentinel_byte;
    heap.back[b] = 1;
    if (heap.live_head) heap.back[heap.live_head] = b + 1;
    heap.live_head = b;
    heap.live_blocks++;
    heap.operations++;
    heap.live_bytes += int64_t(u) * unit;
    return data;
}

void* heap_calloc(uint16_t count, uint16_t size) {
    uint16_t n = uint16_t(count * size);
    void* p = heap_alloc(n);
    if (p) std::memset(p, 0, n);
    return p;
}

int heap_check(void* p, bool unlink) {
    if (!p) {
        if (heap_flags & heap_null_is_error) return raise_error(heap_null_free);
        return 0;
    }
    int failure = 0;
    return checked_block(p, unlink, &failure) ? 1 : failure;
}

int heap_free(void* p) {
    if (!p) return heap_check(p, true);
    int failure = 0;
    uint32_t b = checked_block(p, true, &failure);
    if (!b) return failure;
    uint32_t size = live_at(b)->size;
    heap.live_blocks--;
    heap.operations++;
    heap.live_bytes -= int64_t(size) * unit;
    HEAP_POISON(unit_address(b + 1), size_t(size - 1) * unit);
    uint32_t f = free_list_insert(b, size);
    if (!(heap_flags & heap_keep_memory) && f + free_at(f)->size == heap.top) {
        heap.top = f;
        free_list_unlink(f);
        HEAP_POISON(unit_address(f), size_t(unit));  // untaken again, header and all
    }
    return 0;
}

void heap_free_if(void* p) {
    if (p) heap_free(p);
}

namespace {

void* reallocate(void* p, uint32_t n, void* (*take)(uint32_t)) {
    if (n == 0) {
        heap_free(p);
        return nullptr;
    }
    void* q = take(n);
    if (!p || !q) return q;
    // The old block is verified before its header is trusted for the copy.
    if (heap_check(p, false) <= 0) {
        heap_free(q);
        return nullptr;
    }
    uint32_t old_n = live_at(block_of(p))->requested;
    std::memcpy(q, p, old_n < n ? old_n : n);
    heap_free(p);
    return q;
}

}  // namespace

void* heap_realloc(void* p, uint32_t n) { return reallocate(p, n, heap_alloc); }
void* heap_realloc_large(void* p, uint32_t n) { return reallocate(p, n, heap_alloc_large); }

int32_t heap_live_blocks() { return heap.live_blocks; }
uint32_t heap_operations() { return heap.operations; }
int32_t heap_live_bytes() { return int32_t(heap.live_bytes); }

heap_shape heap_current_shape() {
    return heap_shape{heap.top, heap.rover, heap.free_blocks, heap.live_head,
                      heap.live_blocks, heap.live_bytes, heap_flags};
}

void heap_count_operations(uint32_t n) { heap.operations += n; }

void heap_count_taken(uint32_t n) {
    heap.live_blocks++;
    heap.operations++;
    heap.live_bytes += int64_t(n / unit + 2) * unit;
}

void heap_count_released(uint32_t n) {
    heap.live_blocks--;
    heap.operations++;
    heap.live_bytes -= int64_t(n / unit + 2) * unit;
}

int32_t heap_available() {
    ensure_arena();
    if (!heap.base) return 0;
    return int32_t(std::min<uint64_t>(uint64_t(heap.limit - heap.top) * unit, INT32_MAX));
}
