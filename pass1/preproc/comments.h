// The scan inside a comment, shared by every place that steps over one:
// logical lines, directive arguments and macro arguments.
#pragma once
#include <cstdint>

namespace pass1 {

// Searches [from, end) of NUL-terminated text for the "*/" that closes a
// comment opened in start_line, warning "'/*' in comment started in %d" for
// each "/*" on the way.  The '*' of the "*/", or null when the text ends
// first (the caller reads the next line or reports the comment unterminated).
char* find_comment_close(char* from, char* end, int32_t start_line);

}  // namespace pass1
