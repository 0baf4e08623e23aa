// The checking heap.  Blocks are taken in 16-byte units from an arena that
// grows at its top, and from further arenas when it is spent; each block
// carries a header with a guard word and a sentinel byte after the caller's
// data, and every release is checked against the chain of live blocks.
// Faults become numbered heap errors.
#pragma once
#include <cstddef>
#include <cstdint>

enum heap_error_code : int {
    heap_no_memory = 261,     // allocation failed
    heap_bad_guard = 262,     // guard word is not 0xFF1B
    heap_bad_sentinel = 263,  // byte after the data is not 0x7F
    heap_not_live = 264,      // not the data pointer of a live block
    heap_null_free = 265,     // null pointer released while flag bit 1 is set
};

enum heap_flag_bits : uint8_t {
    heap_fail_is_error = 1,
    heap_null_is_error = 2,
    heap_return_errors = 4,
    heap_keep_memory = 8,
    heap_return_not_live = 16,
};

extern uint8_t heap_flags;
// Called with (254, code); if it returns, the process exits with 254.
extern int (*heap_error_callback)(int value, int code);

// Reserves a fresh arena of arena_bytes and empties the heap; the heap then
// holds no more than that arena (tests use small ones to reach its end).
// An arena the system refuses (an address-space limit) is cut down to one
// that maps with room to spare; with none at all, every allocation fails
// (heap error 261).  Never ends the run itself.
void heap_init(uint64_t arena_bytes);
// The same, but the heap reserves room for 128 such arenas behind the
// first (as much as an address-space limit lets map, with room to spare),
// and when an arena is spent it takes on the next (as many as a request
// needs) and goes on at the same top; an allocation fails only when the
// room is spent or the machine has less memory left than the arenas to be
// taken on.  The first allocation calls it with 256 MiB when nobody set up
// the heap.
void heap_init_growing(uint64_t arena_bytes);
// Sets up a growing heap of 256 MiB arenas when the heap has none.
void heap_grow_as_needed();
// Empties the heap but keeps the arena it has (a run that starts afresh in
// the same process, as the fuzz target does, reuses the pages it touched
// rather than mapping a new arena each time); the memory taken so far is
// zeroed again.  heap_flags and heap_error_callback go back to none, with
// an arena or without.
void heap_reset();
// The heap error that went to the error routine since the heap was last
// set up or emptied, or 0: lets a harness tell corruption from other exits.
int heap_fatal_error();

void* heap_alloc(uint32_t n);
void* heap_calloc(uint16_t count, uint16_t size);
void* heap_realloc(void* p, uint32_t n);
// The same without the 0xFFFE limit, for the preprocessor's working text
// (logical lines, macro bodies and expansions), which is bounded only by
// the arena.  The blocks are checked and released like any other.
void* heap_alloc_large(uint32_t n);
void* heap_realloc_large(void* p, uint32_t n);
int heap_free(void* p);                 // 0 done, -1 failure returned by the flags
void heap_free_if(void* p);
int heap_check(void* p, bool unlink);   // 1 live block, 0 nothing (null), -1 failure

int32_t heap_live_blocks();
// Allocations and releases done since the heap was set up or emptied: a
// caller that replays a known sequence of them can tell nothing else came in.
uint32_t heap_operations();
int32_t heap_live_bytes();
// What the next allocations and releases depend on, bar the bytes of the
// blocks: equal shapes before and after a nested (last taken, first
// released) sequence of them mean it left the heap as it found it, so the
// same sequence from that state would do so again.
struct heap_shape {
    uint32_t top, rover, free_blocks, live_head;
    int32_t live_blocks;
    int64_t live_bytes;
    uint8_t flags;
    bool operator==(const heap_shape&) const = default;
};
heap_shape heap_current_shape();
// Counts n allocations and releases that a caller knows would leave the
// heap as it is (see heap_shape) without doing them.
void heap_count_operations(uint32_t n);
// Counts a block of n bytes that a caller took (or gave back) from memory
// of its own in the live blocks, the live bytes and the operations, as
// heap_alloc_large(n) (or releasing its block) would: the figures then
// stay what they would be if the heap held the caller's blocks.
void heap_count_taken(uint32_t n);
void heap_count_released(uint32_t n);
// "Available memory": the bytes not yet taken of the arenas the heap has
// taken on, that is what it can still hand out before it asks the system
// for more, short of freed blocks.  A run that stays in its first arena of
// 256 MiB gets 256 MiB less what it took; a further arena adds its size,
// so the figure is no ceiling.  At most INT32_MAX.
int32_t heap_available();
