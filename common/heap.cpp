// The checking heap.
//
// All dynamic data of the passes lives here rather than in the run-time
// library's allocator, so that every block can be verified when it is given
// back.  Memory is an arena reserved from the system and handed out in
// 16-byte units from a bump pointer at its top ("the program's memory grows
// at its top"); when the arena is spent the heap maps a further one and goes
// on at its top.  A request of n bytes takes n / 16 + 2 units:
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
// Unit indices are one space across the arenas: it is cut into slots of
// 2^24 units (256 MiB), and an arena starts on a slot of its own, so a
// table of slot addresses turns an index into an address.  Each arena's
// unit 0 is never handed out either, so a free block never merges with one
// of the arena before it.  The first arena is what the heap always was: its
// guards, counts and figures are those of a run that needs no more.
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

constexpr int slot_shift = 24;
constexpr uint32_t slot_units = uint32_t(1) << slot_shift;
constexpr uint32_t max_slots = max_arena_units / slot_units;

// One mapping of the heap: its units, from unit index first on.
struct arena {
    uint8_t* base = nullptr;    // unit 0 of the arena
    uint32_t* back = nullptr;   // per unit: 1 + the previous live block, 0 when not a live block
    uint32_t first = 0;         // unit index of unit 0
    uint32_t units = 0;         // arena size in units
};

// Heap state, reset together by heap_init.
struct heap_state {
    uint8_t* base = nullptr;    // unit 0 of the first arena
    uint32_t units = 0;         // size of the first arena in units
    arena arenas[max_slots];    // arenas[0] is the first; the last is where top is
    uint32_t arena_count = 0;
    uint8_t* slot_base[max_slots] = {};   // address of the unit at index slot << slot_shift
    uint32_t* slot_back[max_slots] = {};  // its entry of the side table
    uint32_t limit = 0;         // end of the last arena: top may not pass it
    uint32_t grow_units = 0;    // size of a further arena; 0: the heap does not grow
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

uint8_t* unit_address(uint32_t index) {
    return heap.slot_base[index >> slot_shift] + size_t(index & (slot_units - 1)) * unit;
}
uint32_t& back_of(uint32_t index) {
    return heap.slot_back[index >> slot_shift][index & (slot_units - 1)];
}
live_header* live_at(uint32_t index) { return reinterpret_cast<live_header*>(unit_address(index)); }
free_header* free_at(uint32_t index) { return reinterpret_cast<free_header*>(unit_address(index)); }

void ensure_arena() {
    if (!heap.base && !heap.arena_refused) heap_init_growing(default_arena);
}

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
// data position of a unit-aligned block inside the taken part of an arena.
inline uint32_t block_of(const void* p) {
    uintptr_t a = reinterpret_cast<uintptr_t>(p);
    for (uint32_t k = 0; k < heap.arena_count; k++) {
        const arena& r = heap.arenas[k];
        uintptr_t base = reinterpret_cast<uintptr_t>(r.base);
        // Units of the arena taken so far: all of an earlier arena.
        uint32_t taken = k + 1 == heap.arena_count ? heap.top - r.first : r.units;
        // Unsigned: a pointer below the arena wraps to a huge offset.
        uintptr_t offset = a - base - unit;
        if (a < base || offset >= uintptr_t(r.units) * unit) continue;
        if (offset < unit || offset >= uintptr_t(taken - 1) * unit || offset % unit) return 0;
        return r.first + uint32_t(offset / unit);
    }
    return 0;
}

inline uint32_t checked_block(void* p, bool unlink, int* failure) {
    uint32_t b = block_of(p);
    if (!b || back_of(b) == 0) return *failure = raise_error(heap_not_live), 0;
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
    uint32_t prev = back_of(b) - 1;
    if (next >= top || (next && back_of(next) != b + 1) || prev >= top ||
        (prev ? live_at(prev)->link : heap.live_head) != b)
        return *failure = raise_error(heap_bad_guard), 0;
    if (static_cast<uint8_t*>(p)[h->requested] != sentinel_byte)
        return *failure = raise_error(heap_bad_sentinel), 0;
    if (unlink) {
        if (prev) live_at(prev)->link = next;
        else heap.live_head = next;
        if (next) back_of(next) = prev + 1;
        back_of(b) = 0;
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

// Maps the largest arena of at most units units and at least needed.  Under
// an address-space limit (ulimit -v) the size asked for may not map; it is
// then halved until one maps, and halved once more, so that the run-time
// library keeps as much again for the containers and buffers of the run.
// Returns the units mapped (0: none), with *reduced set when fewer than
// asked for.
uint32_t map_with_room(uint32_t units, uint32_t needed, arena* r, bool* reduced) {
    *reduced = false;
    while (!map_arena(units, &r->base, &r->back)) {
        *reduced = true;
        if (units / 2 < needed) return 0;
        units /= 2;
    }
    if (*reduced && units / 2 >= needed) {
        unmap_arena(units, r->base, r->back);
        units /= 2;
        if (!map_arena(units, &r->base, &r->back)) return 0;
    }
    return r->units = units;
}

// Enters arena r as the last one, its unit 0 at the slot after the arenas
// before it, and marks it untaken for the poisoning build.
void attach_arena(arena r) {
    uint32_t slot = 0;
    if (heap.arena_count) {
        const arena& last = heap.arenas[heap.arena_count - 1];
        slot = (last.first + last.units - 1) / slot_units + 1;
    }
    r.first = slot * slot_units;
    for (uint32_t i = 0; i * uint64_t(slot_units) < r.units; i++) {
        heap.slot_base[slot + i] = r.base + size_t(i) * slot_units * unit;
        heap.slot_back[slot + i] = r.back + size_t(i) * slot_units;
    }
    heap.arenas[heap.arena_count++] = r;
    heap.top = r.first + 1;
    heap.limit = r.first + r.units;
    // The poisoning build marks the first 256 MiB; blocks cut from further
    // up are marked as they are taken.
    HEAP_POISON(r.base, std::min<size_t>(size_t(r.units) * unit, default_arena));
}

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

// Maps a further arena that holds a block of u units and makes it the last
// one; what is left of the arena before it goes on the free list.  False
// when the heap does not grow, when the unit indices are spent, or when
// the system (an address-space limit, the machine's memory) refuses.
bool add_arena(uint32_t u) {
    if (!heap.grow_units || u >= max_arena_units - slot_units) return false;
    uint32_t wanted = std::max(heap.grow_units, u + 1);
    if (wanted > slot_units) wanted = (wanted + slot_units - 1) / slot_units * slot_units;
    const arena& last = heap.arenas[heap.arena_count - 1];
    uint32_t next_slot = (last.first + last.units - 1) / slot_units + 1;
    if (next_slot + (wanted - 1) / slot_units >= max_slots) return false;
    // Pages are taken as they are touched, so an arena the machine cannot
    // back would end the process later, out of the run's hands.
    if (machine_memory_available() < uint64_t(wanted) * (unit + sizeof(uint32_t))) return false;
    arena r;
    bool reduced = false;
    if (!map_with_room(wanted, u + 1, &r, &reduced)) return false;
    uint32_t old_top = heap.top, old_limit = heap.limit;
    attach_arena(r);
    if (old_limit > old_top) {
        HEAP_UNPOISON(unit_address(old_top), size_t(unit));
        free_list_insert(old_top, old_limit - old_top);
    }
    return true;
}

void set_up(uint64_t arena_bytes, bool grows) {
    uint32_t units = uint32_t(std::min<uint64_t>(arena_bytes / unit, max_arena_units));
    if (units < 2) units = 2;
    // When not even the smallest arena maps, the heap has none and every
    // allocation fails as memory being spent does.
    arena r;
    bool reduced = false;
    units = map_with_room(units, std::min(units, min_arena_units), &r, &reduced);
    // Earlier arenas stay mapped: records that still point into one must
    // not fault, they are merely no longer part of the heap.
    heap = heap_state{};
    heap.arena_reduced = reduced;
    if (units == 0) {
        heap.arena_refused = true;
        return;
    }
    attach_arena(r);
    heap.base = r.base;
    heap.units = units;
    if (grows) heap.grow_units = units;
}

}  // namespace

void heap_init(uint64_t arena_bytes) { set_up(arena_bytes, false); }
void heap_init_growing(uint64_t arena_bytes) { set_up(arena_bytes, true); }

void heap_grow_as_needed() {
    if (!heap.base) {
        if (!heap.arena_refused) heap_init_growing(default_arena);
        return;
    }
    heap.grow_units = heap.units;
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
    arena first = heap.arenas[0];
    uint32_t taken = heap.arena_count == 1 ? heap.top : first.units;
    uint32_t grow_units = heap.grow_units;
    bool reduced = heap.arena_reduced;
    // The part taken so far is zeroed, so that the next run sees what a
    // fresh arena gives it and runs stay independent of one another.
    HEAP_UNPOISON(first.base, size_t(taken) * unit);
    std::memset(first.base, 0, size_t(taken) * unit);
    HEAP_POISON(first.base, size_t(taken) * unit);
    std::memset(first.back, 0, size_t(taken) * sizeof(uint32_t));
    // Further arenas go back to the system; the next run maps its own.
    for (uint32_t k = 1; k < heap.arena_count; k++) {
        HEAP_UNPOISON(heap.arenas[k].base, std::min<size_t>(size_t(heap.arenas[k].units) * unit, default_arena));
        unmap_arena(heap.arenas[k].units, heap.arenas[k].base, heap.arenas[k].back);
    }
    heap = heap_state{};
    attach_arena(first);
    heap.base = first.base;
    heap.units = first.units;
    heap.grow_units = grow_units;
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
    if (n / unit + 2 > heap.units && !heap.grow_units) return allocation_failed();
    uint32_t u = n / unit + 2;
    uint32_t b = take_from_free_list(u);
    if (!b) {
        if (heap.limit - heap.top < u && !add_arena(u)) return allocation_failed();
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
    back_of(b) = 1;
    if (heap.live_head) back_of(heap.live_head) = b + 1;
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

int32_t heap_available() {
    ensure_arena();
    if (!heap.base) return 0;
    return int32_t(std::min<uint64_t>(uint64_t(heap.limit - heap.top) * unit, INT32_MAX));
}
