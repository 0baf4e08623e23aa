// The messages nerak writes about itself.
#include "nerak/exit_status.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "common/process_exit.h"
#include "nerak/output_sink.h"

namespace nerak {

static void vcomplain(const char* format, va_list args) {
    va_list copy;
    // The measuring vsnprintf uses up the va_list it is given, so it gets a copy and args stays
    // fresh for the call that fills the n + 1 bytes, NUL included.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text = "nerak: ";
    if (n > 0) {
        std::string body(size_t(n) + 1, '\0');
        std::vsnprintf(body.data(), body.size(), format, args);
        body.resize(size_t(n));
        text += escape_controls(body);
    }
    text += '\n';
    // Buffered standard output goes out first, so that this message, written straight to
    // descriptor 2, does not overtake it on a shared terminal.
    std::fflush(stdout);
    size_t done = 0;
    // write may take only part of the text; the loop goes on from there and gives up when nothing
    // more is taken.
    while (done < text.size()) {
        ssize_t w = ::write(2, text.data() + done, text.size() - done);
        if (w <= 0) break;
        done += size_t(w);
    }
}

void complain(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vcomplain(format, args);
    va_end(args);
}

void fail(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vcomplain(format, args);
    va_end(args);
    process_exit(exit_failed);
}

void out_of_memory() {
    // Written as it stands: formatting would want memory again.
    static const char text[] = "nerak: out of memory\n";
    std::fflush(stdout);
    ssize_t ignored = ::write(2, text, sizeof text - 1);
    (void)ignored;
    process_exit(exit_failed);
}

}  // namespace nerak
