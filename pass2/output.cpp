// Buffered text-mode output over handles (see output.h).
#include "pass2/output.h"

#include <cstring>

#include "common/handle_io.h"

namespace pass2 {

namespace {

struct output_buffer {
    int handle = -1;
    size_t used = 0;
    char bytes[8192];
};
output_buffer out;

void put_byte(int handle, char c) {
    if (out.handle != handle || out.used == sizeof out.bytes) {
        out_flush();
        out.handle = handle;
    }
    out.bytes[out.used++] = c;
}

}  // namespace

void out_text(int handle, const char* text, size_t count) {
    if (handle < 0) return;
    for (size_t i = 0; i < count; i++) {
        if (text[i] == '\n') put_byte(handle, '\r');
        put_byte(handle, text[i]);
    }
}

void out_string(int handle, const char* text) { out_text(handle, text, std::strlen(text)); }

void out_flush() {
    size_t used = out.used;
    out.used = 0;  // a failing write ends the run, which flushes again
    if (used > 0 && out.handle >= 0) hwrite(out.handle, out.bytes, unsigned(used));
}

}  // namespace pass2
