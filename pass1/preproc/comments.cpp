// The scan inside a comment.  Comments do not nest: a "/*" inside one only
// draws a warning (switch com), at the line being read.  Comment text runs
// long between the two bytes that matter, '*' and '/', so it is stepped
// over sixteen bytes at a time (byte_scan.h).
#include "pass1/preproc/comments.h"

#include "pass1/preproc/byte_scan.h"
#include "pass1/preproc/source_input.h"
#include "pass1/report/diagnostics.h"

namespace pass1 {

namespace {

// The first '*' or '/' from q on, or end when there is none before it.
char* next_star_or_slash(char* q, const char* end) {
    if constexpr (byte_vectors_usable) {
        while (end - q >= 16) {
            byte_vector v = load_bytes(q);
            int k = first_lane((v == '*') | (v == '/'));
            if (k < 16) return q + k;
            q += 16;
        }
    }
    while (q < end && *q != '*' && *q != '/') q++;
    return q;
}

}  // namespace

char* find_comment_close(char* from, char* end, int32_t start_line) {
    for (char* q = next_star_or_slash(from, end); q < end; q = next_star_or_slash(q + 1, end)) {
        if (q[0] == '*' && q[1] == '/') return q;
        if (q[0] == '/' && q[1] == '*') report_at(src.line_count, msg::comment_in_comment, int(start_line));
    }
    return nullptr;
}

}  // namespace pass1
