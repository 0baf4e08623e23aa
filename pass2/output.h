// pass2's output streams.  Report lines, prototype lines and the messages of
// pass2 go to handles as DOS text streams: every LF written reaches the
// handle as CR LF.  Output is buffered in one buffer for all handles (it is
// flushed whenever the handle changes), so lines sent to different handles
// keep the order in which they were written.
#pragma once
#include <cstddef>

namespace pass2 {

void out_text(int handle, const char* text, size_t count);  // LF becomes CR LF
void out_string(int handle, const char* text);
void out_flush();

}  // namespace pass2
