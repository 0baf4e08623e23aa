// The progress line: a carriage return, the count and the name, and an
// erase to the end of the line, so it is rewritten in place.
#include "nerak/progress.h"

#include <unistd.h>

#include <cstdio>

#include "nerak/output_sink.h"

namespace nerak {

namespace {
constexpr int few_files = 4;
}

progress::progress(int total) : on_(total > few_files && isatty(2)), out_is_terminal_(isatty(1)), total_(total) {}

void progress::before_output(bool to_stderr) {
    if (to_stderr || out_is_terminal_) clear();
}

void progress::show(int done, const std::string& name) {
    if (!on_) return;
    int width = std::snprintf(nullptr, 0, "%d", total_);
    char count[64];
    std::snprintf(count, sizeof count, "\r[%*d/%d] ", width, done, total_);
    write_err(count + escape_controls(name) + "\033[K");
    shown_ = true;
}

void progress::clear() {
    if (!shown_) return;
    write_err("\r\033[K");
    shown_ = false;
}

}  // namespace nerak
