// Encoding of #define bodies and the identity test of redefinitions.
//
// A body is encoded once, when it is defined: parameter uses and the `#` and
// `##` operators are cut out of the text and described by a list of
// body_piece records, so that expansion only copies spans and arguments.
#pragma once
#include <cstdint>

#include "pass1/preproc/macros.h"

namespace pass1 {

struct param_span {
    const char* name;
    int32_t length;
};

// Encodes `text` (NUL-terminated) for a macro with `count` parameters (-1 or
// 0: none) into m->body, m->body_length and m->pieces.  Reports the misuse
// of `#` and returns false when it did; the body is complete either way.
bool parse_body(const char* text, const param_span* params, int count, macro* m);

// True when two definitions are identical: same parameters in the same order,
// same pieces, and bodies equal up to the length of runs of spaces.
bool same_definition(const macro& fresh, const macro& old);

// Gives back a piece list taken by parse_body.
void free_pieces(body_piece* p);

// Compares two body spans, where a run of spaces matches a run of spaces of
// any length; leading or trailing spaces are ignored when asked.
bool spans_match(const char* a, int a_length, const char* b, int b_length,
                 bool ignore_leading, bool ignore_trailing);

}  // namespace pass1
