// What the path checks know of library functions: which allocate, which
// free, which only read or fill the memory their pointer arguments point
// to (so that passing a pointer to them keeps what is known of it), which
// copy a known length into a destination, and which make a function too
// hard to follow (setjmp).  One table; a name not in it is an unknown call.
#pragma once
#include <cstdint>

namespace pass1 {

enum flow_call_role : uint8_t {
    fl_unknown,
    fl_alloc,      // malloc(size): a block of its first argument's size
    fl_calloc,     // calloc(n, size)
    fl_realloc,    // realloc(p, size): p is freed, a new block returned
    fl_dup,        // strdup(s): a block of unknown size
    fl_free,       // free(p)
    fl_keeps,      // takes pointers and keeps none of them
    fl_fill,       // writes `length` bytes at its destination: memset, memcpy
    fl_copy,       // copies a string to its destination: strcpy
    fl_setjmp,     // returns twice: the function is not followed
};

struct flow_library_entry {
    const char* name;
    uint8_t role;
    int8_t dest;    // fl_fill, fl_copy: argument written (-1 none)
    int8_t length;  // fl_fill: argument holding the length (-1 none)
};

// The entry of a function name, or null.
const flow_library_entry* flow_library_function(const char* name);

}  // namespace pass1
