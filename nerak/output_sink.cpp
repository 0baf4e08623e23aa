// Plain write loops on the two descriptors, so that nothing is buffered
// behind the progress line or a child's output.
#include "nerak/output_sink.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/process_exit.h"
#include "nerak/exit_status.h"

namespace nerak {

namespace {

// Returns 0 or an errno value. A write may take only part of the bytes, so the loop goes on from
// done.
int write_all(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0 && errno == EINTR) continue;
        // A write of zero bytes sets no errno and could repeat forever, so it is reported as EIO.
        if (w <= 0) return w < 0 ? errno : EIO;
        done += size_t(w);
    }
    return 0;
}

}  // namespace

void write_out(const std::string& bytes) {
    int err = write_all(1, bytes);
    if (err == EPIPE) process_exit(exit_failed);
    if (err) fail("cannot write the output: %s", std::strerror(err));
}

// The result is dropped, as a failure of standard error has nowhere to be reported.
void write_err(const std::string& bytes) { write_all(2, bytes); }

std::string escape_controls(const std::string& text) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // The unsigned copy keeps bytes from 0x80 up out of the test below, so UTF-8 text passes
        // unchanged.
        unsigned char c = static_cast<unsigned char>(ch);
        if ((c < 0x20 && c != '\t') || c == 0x7f) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace nerak
