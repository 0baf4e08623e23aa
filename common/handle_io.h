// Output to file handles and a buffered line reader over a handle.  Bytes are
// written exactly as given (the formats carry their own CR LF).
#pragma once
#include <cstdint>

int hwrite(int handle, const void* bytes, unsigned count);  // count, or 0 on failure
int hputs(const char* s, int handle);   // last character, -1 on failure, 0 if empty
int hprintf(int handle, const char* format, ...) __attribute__((format(printf, 2, 3)));
int oprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Reader state: bytes still buffered, next byte, then the buffer itself.
struct line_reader {
    uint16_t count;
    char* next;
    char buffer[2048];
};
// Copies up to one LF (kept) or size-1 characters into dest; null at end of
// file with nothing read, or when the read fails.
char* read_handle_line(char* dest, int size, int handle, line_reader* state);
