// Growable text buffers.  The preprocessor works on text in place: a
// logical line is built in a line_buffer, macro calls are replaced inside
// it, and the lexer reads the finished text from it.  A buffer doubles as
// text grows, up to one bound for every buffer of the run.
//
// While a line is scanned its text may hold a gap: the finished text ends
// at gap_start and the text still to be scanned begins gap_length bytes
// later.  An expansion is written at the gap rather than in the middle of
// the line, so the rest of the line moves only when the gap is too small
// (and then as far up the allocation as it goes); a line that thousands of
// expansions grow to megabytes takes time linear in its length.  Capacity
// is decided by the length of the text without the gap, so a buffer grows
// at the same moments, to the same sizes, as if the text were contiguous.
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
    int32_t gap_start;   // where the finished text ends (while gap_length > 0)
    int32_t gap_length;  // bytes between it and the text still to be scanned
    bool scratch;        // an expansion's temporary text (expansion_memory)
};

// Capacity at which a buffer may not double again.  Lines, macro bodies and
// expansions are limited only by memory; this bound (a quarter of the arena)
// ends, with the error "working buffer too big" and exit code 1, input that
// would exhaust it (a macro whose expansion doubles at each level).
constexpr int32_t buffer_size_limit = int32_t(1) << 26;

// Sets b up over a fresh allocation of `capacity` bytes (zeroed, but for a
// scratch buffer, whose text is only the NUL), every pointer at base.  A scratch buffer (an expansion's temporary text) takes its
// blocks from the expansion memory, any other from the heap.
void buffer_open(line_buffer* b, int32_t capacity, bool scratch = false);
// Sets b up over a copy of `length` bytes of text (capacity at least
// `capacity`, doubled as needed to hold the text); cursor at base, end behind
// the text.
void buffer_open_text(line_buffer* b, const char* text, int32_t length, int32_t capacity, bool scratch = false);
void buffer_close(line_buffer* b);
// Makes room for `more` bytes at b->end: while the text would come within
// 4 bytes of the allocation's end, the capacity doubles and all five pointers
// move.  Passing buffer_size_limit ends the run (see there).
// Pointers a caller holds into the buffer must be re-derived afterwards.
// The same for `more` bytes at offset `at` of the allocation.  Behind a gap
// the capacity needed is counted without it; where the gap leaves too
// little room the gap is closed (see buffer_close_gap), which moves `at`.
void buffer_grow(line_buffer* b, int32_t at, int32_t more);  // the growing part of both
inline void buffer_reserve_at(line_buffer* b, int32_t at, int32_t more) {
    if (at + more >= b->capacity - 4) buffer_grow(b, at, more);
}
inline void buffer_reserve(line_buffer* b, int32_t more) {
    buffer_reserve_at(b, int32_t(b->end - b->base), more);
}
// Replaces the bytes [from, to) of b's text by `length` bytes of text; `end`
// moves and the NUL is kept.  Returns the position behind the inserted text.
// from and to are offsets from b->base so that they survive growth.
int32_t buffer_replace(line_buffer* b, int32_t from, int32_t to, const char* text, int32_t length);

// The gap.  Offsets given to these lie behind the gap (or anywhere when
// there is none); the text in front of the gap is finished.
//
// Makes the gap end at `at`: the text between the gap and `at` joins the
// finished text.
void buffer_move_gap(line_buffer* b, int32_t at);
inline void buffer_gap_to(line_buffer* b, int32_t at) {
    if (b->gap_length) buffer_move_gap(b, at);
    else b->gap_start = at;
}
// Replaces the bytes [from, to) by `length` bytes of text, written at the
// end of the finished text (the text between the gap and `from` goes in
// front of it), which then ends behind it.  Returns the offset at which
// the text behind `to` now begins: the rest of the text moves up when the
// gap is too small.  Without a gap, a short rest moves less than a gap
// would cost, and the replacement is made in place.  b->mark, when it is
// on `from`, stays on the first byte of the text written.
constexpr int32_t in_place_tail = 256;  // the longest rest moved so
int32_t buffer_emit_at_gap(line_buffer* b, int32_t from, int32_t to, const char* text, int32_t length);
inline bool buffer_replaces_in_place(const line_buffer* b, int32_t to) {
    return !b->gap_length && int32_t(b->end - b->base) - to <= in_place_tail;
}
inline int32_t buffer_emit(line_buffer* b, int32_t from, int32_t to, const char* text, int32_t length) {
    if (buffer_replaces_in_place(b, to)) return b->gap_start = buffer_replace(b, from, to, text, length);
    return buffer_emit_at_gap(b, from, to, text, length);
}
// Puts the finished text from offset `from` on back in front of the text to
// be scanned; returns the offset at which it now begins.
int32_t buffer_take_back(line_buffer* b, int32_t from);
// Moves the text behind the gap down to close it; mark, cursor and end move
// with it.  Returns the distance it moved (0 without a gap).
int32_t buffer_move_rest_down(line_buffer* b);
inline int32_t buffer_close_gap(line_buffer* b) { return b->gap_length ? buffer_move_rest_down(b) : 0; }
// The offset that offset `at` (behind the gap) has once the gap is closed.
inline int32_t buffer_text_offset(const line_buffer* b, int32_t at) { return at - b->gap_length; }
// The last byte of the finished text, once buffer_gap_to has made the gap
// end at the text that follows it (or 0 at the start of the allocation).
inline char buffer_last_finished(const line_buffer* b) {
    return b->gap_start > 0 ? b->base[b->gap_start - 1] : 0;
}

}  // namespace pass1
