// The memory of a macro expansion's temporary text: the buffer a call is
// filled into and rescanned in, and each argument's buffer and copies.
//
// Its blocks are cut from a bump region that the outermost expansion of a
// line gives back at once when it ends, rather than taken from the checked
// heap's free lists one by one.  Each block still counts in the heap's
// live blocks, live bytes and operations as the heap's own would (so the
// -X figures are those of a run that took them from the heap); it takes no
// room at the heap's top, which "Available memory" reports.
#pragma once
#include <cstdint>

namespace pass1 {

// An expansion starts or ends; calls nest, the outermost one gives the
// region back.
void expansion_memory_begin();
void expansion_memory_end();

char* scratch_take(uint32_t n);              // as heap_alloc_large(n)
char* scratch_resize(char* p, uint32_t n);   // as heap_realloc_large(p, n), n > 0
void scratch_release(char* p);               // as heap_free_if(p)

// p, a block of at least n bytes, goes on as a block of n: the heap counts
// a copy of n bytes taken and p given back, as if its text were copied
// into a block of its own.
char* scratch_keep_as(char* p, uint32_t n);
// The counts of a block of n bytes taken or given back, for a text that
// is shared rather than copied into one.
void scratch_count_taken(uint32_t n);
void scratch_count_released(uint32_t n);

void reset_expansion_memory();

}  // namespace pass1
