// Output to file handles and a buffered line reader over a handle.
//
// The passes write their reports and files through raw handles, byte for
// byte: the formats carry their own CR LF, so nothing is translated on any
// handle.  hprintf formats into a buffer sized to the result, so no text is
// ever cut or overrun.  Every failed write and close goes through
// write_failed, so that no program loses output without saying so.
//
// A run that reports thousands of diagnostics would make one system call
// for each line; coalesced writes gather them (and any other small writes)
// in one buffer that stays in call order across handles, so that what a
// reader of any mix of the handles sees is unchanged.
// read_handle_line reads lines through a caller-owned buffer, keeping the
// LF, so the caller sees exactly the bytes of the file.
#include "common/handle_io.h"

#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

struct write_errors {
    write_error_handler handler;
    bool seen;
};
write_errors errors;

// The bytes coalesced writes hold, all for one handle.
constexpr size_t coalesce_bytes = 64 * 1024;
constexpr int terminal_checks = 64;  // handles whose terminal test is kept
struct coalesced_writes {
    bool on = false;
    int handle = -1;    // the handle of the bytes held
    std::string bytes;
    // Per handle: 0 not yet tested, 1 a terminal, 2 not one.
    signed char terminal[terminal_checks] = {};
};
coalesced_writes held;

// Writes all of bytes to handle; false after a failure (already handed to
// write_failed).
bool write_through(int handle, const char* p, size_t count) {
    size_t done = 0;
    while (done < count) {
        ssize_t r = write(handle, p + done, count - done);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
            write_failed(handle);
            return false;
        }
        done += size_t(r);
    }
    return true;
}

bool is_terminal(int handle) {
    if (handle < 0 || handle >= terminal_checks) return false;
    if (held.terminal[handle] == 0) held.terminal[handle] = isatty(handle) ? 1 : 2;
    return held.terminal[handle] == 1;
}

}  // namespace

void flush_writes() {
    if (held.bytes.empty()) return;
    // Taken out first: a failure's handler reports and ends the run, which
    // writes and flushes again.
    std::string bytes;
    bytes.swap(held.bytes);
    int handle = held.handle;
    held.handle = -1;
    write_through(handle, bytes.data(), bytes.size());
}

void coalesce_writes(bool on) {
    flush_writes();
    held = coalesced_writes{};
    held.on = on;
    if (on) held.bytes.reserve(coalesce_bytes);
}

void on_write_error(write_error_handler handler) { errors = {handler, false}; }

bool write_error_seen() { return errors.seen; }

void write_failed(int handle) {
    if (errors.seen) return;
    errors.seen = true;
    if (errors.handler) errors.handler(handle);
}

void report_write_error(int handle) {
    if (handle == 2) return;
    static const char text[] = "write error\r\n";
    // Nothing more can be done when standard error fails too.
    ssize_t ignored = write(2, text, sizeof text - 1);
    (void)ignored;
}

int hwrite(int handle, const void* bytes, unsigned count) {
    const char* p = static_cast<const char*>(bytes);
    if (held.on && handle >= 0) {
        if (handle != held.handle) flush_writes();
        if (!is_terminal(handle) && count < coalesce_bytes) {
            held.handle = handle;
            held.bytes.append(p, count);
            if (held.bytes.size() >= coalesce_bytes) flush_writes();
            return int(count);
        }
        flush_writes();
    }
    return write_through(handle, p, count) ? int(count) : 0;
}

int hclose(int handle) {
    flush_writes();
    if (close(handle) == 0 || errno == EINTR) return 0;
    write_failed(handle);
    return -1;
}

int hputs(const char* s, int handle) {
    if (!s || !*s) return 0;
    std::string_view text(s);
    if (hwrite(handle, text.data(), unsigned(text.size())) == 0) return -1;
    return static_cast<unsigned char>(text.back());
}

static int vhprintf(int handle, const char* format, va_list args) {
    char small[512];
    va_list again;
    va_copy(again, args);
    int n = std::vsnprintf(small, sizeof small, format, args);
    if (n < 0) {
        va_end(again);
        return 0;
    }
    if (size_t(n) < sizeof small) {
        va_end(again);
        return hwrite(handle, small, unsigned(n));
    }
    std::string big(size_t(n) + 1, '\0');
    std::vsnprintf(big.data(), big.size(), format, again);
    va_end(again);
    return hwrite(handle, big.data(), unsigned(n));
}

int hprintf(int handle, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int r = vhprintf(handle, format, args);
    va_end(args);
    return r;
}

int oprintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    int r = vhprintf(1, format, args);
    va_end(args);
    return r;
}

char* read_handle_line(char* dest, int size, int handle, line_reader* state) {
    // Fewer than two bytes leave no room for a character and the NUL.
    if (size < 2) return nullptr;
    int copied = 0;
    bool end_of_file = false;
    while (copied < size - 1) {
        if (state->count == 0) {
            ssize_t r = read(handle, state->buffer, sizeof state->buffer);
            if (r < 0 && errno == EINTR) continue;
            if (r < 0) return nullptr;
            if (r == 0) {
                end_of_file = true;
                break;
            }
            state->count = uint16_t(r);
            state->next = state->buffer;
        }
        char c = *state->next++;
        state->count--;
        dest[copied++] = c;
        if (c == '\n') break;
    }
    if (end_of_file && copied == 0) return nullptr;
    dest[copied] = '\0';
    return dest;
}
