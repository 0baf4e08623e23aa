// Growable text buffers.  Every buffer grows the same way: its capacity
// doubles until the text fits with 4 bytes to spare, and a buffer that
// would double past buffer_size_limit ends the run with the error "working
// buffer too big" and exit code 1 (the -E text so far is written out
// first).  The blocks come from the checking heap's large allocations, as
// a line or an expansion may pass the 64 KB of an ordinary block.
#include "pass1/preproc/line_buffer.h"

#include <algorithm>
#include <cstring>

#include "common/heap.h"
#include "pass1/preproc/byte_scan.h"
#include "pass1/preproc/expansion_memory.h"
#include "pass1/preproc/preprocessed_output.h"
#include "pass1/report/diagnostics.h"

namespace pass1 {

namespace {

// The capacity, from `capacity` doubled as often as needed, that holds
// `needed` bytes with 4 to spare.
int32_t grown_capacity(int32_t capacity, int32_t needed) {
    while (needed >= capacity - 4) {
        if (capacity >= buffer_size_limit) {
            diag_fatal_text("working buffer too big");
            preprocess_fatal_exit(1);
        }
        capacity *= 2;
    }
    return capacity;
}

// Grows b to the capacity for `needed` bytes of text.
void grow_to(line_buffer* b, int32_t needed) {
    int32_t capacity = grown_capacity(b->capacity, needed);
    char* old = b->base;
    char* fresh = b->scratch ? scratch_resize(old, uint32_t(capacity))
                             : static_cast<char*>(heap_realloc_large(old, uint32_t(capacity)));
    b->base = fresh;
    b->line_start = fresh + (b->line_start - old);
    b->mark = fresh + (b->mark - old);
    b->cursor = fresh + (b->cursor - old);
    b->end = fresh + (b->end - old);
    b->capacity = capacity;
}

}  // namespace

void buffer_grow(line_buffer* b, int32_t at, int32_t more) {
    int32_t needed = at + more;
    if (b->gap_length && at >= b->gap_start + b->gap_length) needed -= b->gap_length;
    if (needed >= b->capacity - 4) grow_to(b, needed);
    if (at + more >= b->capacity - 4) buffer_close_gap(b);
}

void buffer_open(line_buffer* b, int32_t capacity, bool scratch) {
    b->scratch = scratch;
    b->base = scratch ? scratch_take(uint32_t(capacity)) : static_cast<char*>(heap_alloc_large(uint32_t(capacity)));
    // An expansion's buffer is only read up to the NUL that ends its text;
    // it is not worth zeroing.
    if (scratch) b->base[0] = 0;
    else std::memset(b->base, 0, size_t(capacity));
    b->capacity = capacity;
    b->line_start = b->mark = b->cursor = b->end = b->base;
    b->gap_start = b->gap_length = 0;
}

void buffer_open_text(line_buffer* b, const char* text, int32_t length, int32_t capacity, bool scratch) {
    buffer_open(b, grown_capacity(capacity, length), scratch);
    std::memcpy(b->base, text, size_t(length));
    b->end = b->base + length;
    *b->end = 0;
}

void buffer_close(line_buffer* b) {
    if (b->scratch) scratch_release(b->base);
    else heap_free_if(b->base);
    b->base = b->line_start = b->mark = b->cursor = b->end = nullptr;
    b->capacity = 0;
}

int32_t buffer_replace(line_buffer* b, int32_t from, int32_t to, const char* text, int32_t length) {
    int32_t tail = int32_t(b->end - b->base) - to;  // bytes behind the replaced span
    int32_t growth = length - (to - from);
    if (growth > 0) buffer_reserve_at(b, int32_t(b->end - b->base), growth);
    char* base = b->base;
    std::memmove(base + from + length, base + to, size_t(tail) + 1);  // with the NUL
    copy_bytes(base + from, text, size_t(length));
    b->end = base + from + length + tail;
    return from + length;
}

void buffer_move_gap(line_buffer* b, int32_t at) {
    int32_t rest = b->gap_start + b->gap_length;
    if (at > rest) std::memmove(b->base + b->gap_start, b->base + rest, size_t(at - rest));
    b->gap_start += at - rest;
}

int32_t buffer_emit_at_gap(line_buffer* b, int32_t from, int32_t to, const char* text, int32_t length) {
    int32_t tail = int32_t(b->end - b->base) - to;  // bytes behind the replaced span
    buffer_gap_to(b, from);
    if (length > to - b->gap_start) {
        // The gap is too small: the text behind moves up, as far as the
        // allocation goes, so that the next expansions fit in front of it.
        int32_t needed = b->gap_start + length + tail;
        if (needed >= b->capacity - 4) grow_to(b, needed);
        int32_t moved = std::max(b->gap_start + length, b->capacity - 5 - tail);
        std::memmove(b->base + moved, b->base + to, size_t(tail) + 1);  // with the NUL
        to = moved;
        b->end = b->base + to + tail;
    }
    copy_bytes(b->base + b->gap_start, text, size_t(length));
    if (b->mark == b->base + from) b->mark = b->base + b->gap_start;
    b->gap_start += length;
    b->gap_length = to - b->gap_start;
    return to;
}

int32_t buffer_take_back(line_buffer* b, int32_t from) {
    int32_t n = b->gap_start - from;
    int32_t rest = b->gap_start + b->gap_length;
    if (b->gap_length) std::memmove(b->base + rest - n, b->base + from, size_t(n));
    b->gap_start = from;
    return rest - n;
}

int32_t buffer_move_rest_down(line_buffer* b) {
    int32_t gap = b->gap_length;
    char* rest = b->base + b->gap_start + gap;
    std::memmove(b->base + b->gap_start, rest, size_t(b->end - rest) + 1);  // with the NUL
    if (b->mark >= rest) b->mark -= gap;
    if (b->cursor >= rest) b->cursor -= gap;
    b->end -= gap;
    b->gap_length = 0;
    return gap;
}

}  // namespace pass1
