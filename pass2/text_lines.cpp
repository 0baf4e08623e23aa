// Whole-line text reader over a handle (see text_lines.h).
#include "pass2/text_lines.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/heap.h"

namespace pass2 {

namespace {

// Assembles DOS text lines from raw reads on a handle. read_text_line scans the reader's buffer,
// calls refill when it is used up, and has append gather the pieces in a heap block reused from
// line to line. reader_open must come first; once at_end is set, later calls return false.
constexpr char dos_end_of_file = 0x1A;

void append(text_line* line, const char* bytes, uint32_t n) {
    if (line->length + n > max_line_bytes) {
        n = max_line_bytes - line->length;
        line->overlong = true;
    }
    if (line->length + n + 1 > line->capacity) {
        uint32_t want = line->capacity ? line->capacity : 256;
        while (want < line->length + n + 1) want *= 2;
        // For a full line of 65000 bytes doubling from 256 reaches 65536; the cut to 65001 still
        // leaves room for the NUL.
        if (want > max_line_bytes + 1) want = max_line_bytes + 1;
        line->text = static_cast<char*>(heap_realloc(line->text, want));
        line->capacity = want;
    }
    std::memcpy(line->text + line->length, bytes, n);
    line->length += n;
}

bool refill(text_reader* r) {
    for (;;) {
        ssize_t got = read(r->handle, r->buffer, sizeof r->buffer);
        // A signal such as SIGQUIT can break off a read; without the retry that would pass for a
        // read error.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            r->at_end = true;
            r->failed = got < 0;
            return false;
        }
        r->count = uint32_t(got);
        r->next = 0;
        return true;
    }
}

}  // namespace

void reader_open(text_reader* reader, int handle) {
    reader->handle = handle;
    reader->at_end = false;
    reader->failed = false;
    reader->count = 0;
    reader->next = 0;
}

// On the first call line->text must be null and capacity 0; each further call with the same line
// overwrites its text.
bool read_text_line(text_reader* r, text_line* line) {
    line->length = 0;
    line->overlong = false;
    line->ended = false;
    bool got_any = false;
    bool line_end = false;
    while (!r->at_end && !line_end) {
        if (r->next == r->count && !refill(r)) break;
        const char* start = r->buffer + r->next;
        uint32_t avail = r->count - r->next;
        uint32_t n = 0;
        while (n < avail && start[n] != '\n' && start[n] != dos_end_of_file) n++;
        // A lone LF counts too, or a blank line would return false like the end of the input.
        if (n > 0 || (n < avail && start[n] == '\n')) got_any = true;
        append(line, start, n);
        r->next += n;
        if (line->overlong) {
            r->at_end = true;
            break;
        }
        if (n == avail) continue;
        if (start[n] == dos_end_of_file) {
            r->at_end = true;
            break;
        }
        r->next++;  // the LF
        line_end = true;
        line->ended = true;
    }
    // Tested on the joined line, so a CR ending one buffer and an LF starting the next still pair
    // up.
    if (line_end && line->length > 0 && !line->overlong && line->text[line->length - 1] == '\r')
        line->length--;
    if (!got_any && line->length == 0) return false;
    // Room for the NUL exists once anything was appended; an empty line may have none yet.
    if (!line->text) append(line, "", 0);
    line->text[line->length] = '\0';
    return true;
}

// With next equal to count and at_end unset, the next line would have to wait for a read.
bool reader_has_bytes(const text_reader* reader) { return reader->at_end || reader->next < reader->count; }

}  // namespace pass2
