// The arguments of a macro call, collected from the line buffer (and the
// physical lines after it when the call goes on).
#pragma once
#include <cstdint>

namespace pass1 {

struct line_buffer;

// One collected argument.
struct arg_entry {
    char* raw_text;       // as written: comments replaced, line breaks kept as CR LF
    char* expanded_text;  // after macro expansion
    int32_t raw_length;
    int32_t expanded_length;
    // Upper bound of the length after `#`; -1 until a `#` of the body
    // asks for it (most arguments are never stringized).
    int32_t stringified_length;
    // Expansion left the raw text as it was: expanded_text is raw_text,
    // counted by the heap as a copy of its own.  (It fills the padding in
    // front of the pointers: the stack of entries keeps its size.)
    bool expanded_shared;
    char* raw_allocation;        // freed when the call is finished
    char* expanded_allocation;
};

// Collects one argument from b->cursor (behind the '(' or ',') up to the ','
// or ')' that ends it, reading further physical lines into b when the call
// goes on; b->cursor is left on that ',' or ')'.  With an entry the argument
// is recorded (raw copy and expanded text), else dropped.
void collect_argument(line_buffer* b, arg_entry* entry);
// The same for the last parameter of a variadic macro: every argument left,
// commas and all, up to the ')'.
void collect_rest_of_arguments(line_buffer* b, arg_entry* entry);
// The stringified bound of e's raw text, computed the first time it is asked for.
int32_t stringified_length(arg_entry* e);

}  // namespace pass1
