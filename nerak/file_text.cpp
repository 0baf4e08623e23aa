// Reading a bounded regular file.  The file is opened without waiting (a
// FIFO with no writer would block the open itself) and checked with fstat
// on the descriptor that is read, so the name cannot change between the
// check and the read; the read stops past the limit in case the file grows.
#include "nerak/file_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace nerak {

namespace {

std::string too_large(size_t limit) { return "is larger than " + std::to_string(limit / mib) + " MiB"; }

}  // namespace

bool read_file_text(const std::string& path, size_t limit, std::string* text, std::string* why) {
    text->clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        *why = std::strerror(errno);
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) *why = std::strerror(errno);
    else if (S_ISDIR(st.st_mode)) *why = "is a directory";
    else if (!S_ISREG(st.st_mode)) *why = "is not a regular file";
    else if (size_t(st.st_size) > limit) *why = too_large(limit);
    else why->clear();
    if (why->empty()) {
        text->resize(size_t(st.st_size) + 1);
        size_t done = 0;
        for (;;) {
            if (done == text->size()) {
                if (done > limit) break;
                text->resize(std::min(limit + 1, done * 2));
            }
            ssize_t n = ::read(fd, text->data() + done, text->size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                *why = std::strerror(errno);
                break;
            }
            if (n == 0) break;
            done += size_t(n);
        }
        if (why->empty() && done > limit) *why = too_large(limit);
        text->resize(done);
    }
    ::close(fd);
    if (!why->empty()) text->clear();
    return why->empty();
}

}  // namespace nerak
