// The scan inside a comment.  Comments do not nest: a "/*" inside one only
// draws a warning (switch com), at the line being read.
#include "pass1/preproc/comments.h"

#include "pass1/preproc/source_input.h"
#include "pass1/report/diagnostics.h"

namespace pass1 {

char* find_comment_close(char* from, char* end, int32_t start_line) {
    for (char* q = from; q < end; q++) {
        if (q[0] == '*' && q[1] == '/') return q;
        if (q[0] == '/' && q[1] == '*') report_at(src.line_count, msg::comment_in_comment, int(start_line));
    }
    return nullptr;
}

}  // namespace pass1
