// Reading record and configuration files as DOS text: a line ends at LF or
// CR LF, and the byte 0x1A ends the input.  A line longer than
// max_line_bytes is marked overlong and ends the input there: it never
// turns into a second, bogus line, and an endless one (a device named as a
// record file) is not read for ever.  A read error ends the input and is
// marked on the reader.
#pragma once
#include <cstdint>

namespace pass2 {

constexpr uint32_t max_line_bytes = 65000;  // fits one block of the checking heap

struct text_reader {
    int handle;
    bool at_end;
    bool failed;     // a read failed
    uint32_t count;  // bytes in buffer
    uint32_t next;   // next unread byte
    char buffer[8192];
};

struct text_line {
    char* text;        // NUL-terminated, without its line end (heap block)
    uint32_t length;
    uint32_t capacity;
    bool overlong;
    bool ended;        // by LF (not by the end of the input)
};

void reader_open(text_reader* reader, int handle);
// False at the end of the input with nothing read.
bool read_text_line(text_reader* reader, text_line* line);
// Whether the next line can start without waiting for the input (bytes
// read and not yet taken, or the end reached).
bool reader_has_bytes(const text_reader* reader);

}  // namespace pass2
