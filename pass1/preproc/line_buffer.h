// Growable text buffers.  The preprocessor works on text in place: a
// logical line is built in a line_buffer, macro calls are replaced inside
// it, and the lexer reads the finished text from it.  A buffer doubles as
// text grows, up to one bound for every buffer of the run.
#pragma once
#include <cstdint>

namespace pass1 {

// A growable text buffer.  All five pointers point into one allocation and
// move together when it grows; the text always ends with a NUL at `end`.
struct line_buffer {
    char* base;        // start of the allocation
    char* line_start;  // where the current logical line begins
    char* mark;        // start of the construct being replaced (a macro call)
    char* cursor;      // scan position (the lexer's reading position in main_buffer)
    char* end;         // the NUL that ends the text
    int32_t capacity;  // bytes allocated
};

// Capacity at which a buffer may not double again.  Lines, macro bodies and
// expansions are limited only by memory; this bound (a quarter of the arena)
// ends, with the error "working buffer too big" and exit code 1, input that
// would exhaust it (a macro whose expansion doubles at each level).
constexpr int32_t buffer_size_limit = int32_t(1) << 26;

// Sets b up over a fresh zeroed allocation of `capacity` bytes, every pointer
// at base.
void buffer_open(line_buffer* b, int32_t capacity);
// Sets b up over a copy of `length` bytes of text (capacity at least
// `capacity`, doubled as needed to hold the text); cursor at base, end behind
// the text.
void buffer_open_text(line_buffer* b, const char* text, int32_t length, int32_t capacity);
void buffer_close(line_buffer* b);
// Makes room for `more` bytes at b->end: while the text would come within
// 4 bytes of the allocation's end, the capacity doubles and all five pointers
// move.  Passing buffer_size_limit ends the run (see there).
// Pointers a caller holds into the buffer must be re-derived afterwards.
// The same for `more` bytes at offset `at` of the allocation.
void buffer_grow(line_buffer* b, int32_t needed);  // the growing part of both
inline void buffer_reserve_at(line_buffer* b, int32_t at, int32_t more) {
    if (at + more >= b->capacity - 4) buffer_grow(b, at + more);
}
inline void buffer_reserve(line_buffer* b, int32_t more) {
    buffer_reserve_at(b, int32_t(b->end - b->base), more);
}
// Replaces the bytes [from, to) of b's text by `length` bytes of text; `end`
// moves and the NUL is kept.  Returns the position behind the inserted text.
// from and to are offsets from b->base so that they survive growth.
int32_t buffer_replace(line_buffer* b, int32_t from, int32_t to, const char* text, int32_t length);

}  // namespace pass1
