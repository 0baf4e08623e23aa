// The progress line: a carriage return, the count and the name, and an
// erase to the end of the line, so it is rewritten in place.
#include "nerak/progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "nerak/output_sink.h"

namespace nerak {

namespace {

constexpr int few_files = 4;

// The terminal's width in columns, or 0 when it does not say.
size_t terminal_width() {
    winsize w{};
    return ioctl(2, TIOCGWINSZ, &w) == 0 ? w.ws_col : 0;
}

// The end of name in at most room bytes, "..." where its start is cut; a
// UTF-8 sequence is never split.
std::string name_end(const std::string& name, size_t room) {
    if (name.size() <= room) return name;
    if (room <= 3) return name.substr(0, 0);
    size_t from = name.size() - (room - 3);
    while (from < name.size() && (static_cast<unsigned char>(name[from]) & 0xC0) == 0x80) from++;
    return "..." + name.substr(from);
}

}  // namespace

progress::progress(int total) : on_(total > few_files && isatty(2)), out_is_terminal_(isatty(1)), total_(total) {}

void progress::before_output(bool to_stderr) {
    if (to_stderr || out_is_terminal_) clear();
}

void progress::show(int done, const std::string& name) {
    if (!on_) return;
    int width = std::snprintf(nullptr, 0, "%d", total_);
    char count[64];
    std::snprintf(count, sizeof count, "\r[%*d/%d] ", width, done, total_);
    // One column short of the width, so that the terminal never wraps it.
    std::string shown = escape_controls(name);
    size_t columns = terminal_width(), used = std::strlen(count) - 1;
    if (columns > 0) shown = columns > used + 1 ? name_end(shown, columns - used - 1) : "";
    write_err(count + shown + "\033[K");
    shown_ = true;
}

void progress::clear() {
    if (!shown_) return;
    write_err("\r\033[K");
    shown_ = false;
}

}  // namespace nerak
