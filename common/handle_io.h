// Output to file handles and a buffered line reader over a handle.  Bytes are
// written exactly as given (the formats carry their own CR LF).
#pragma once
#include <cstdint>

// Write failures.  Output lost in silence would pass for a clean run, so a
// failing write or close is a fatal condition: the first one of a run calls
// the program's handler with the handle that failed, which reports it
// (usually through report_write_error) and ends the run.  Failures after the
// first (the final flushes of that very ending) only return their failure.
using write_error_handler = void (*)(int handle);
// Installs the handler of the run (null: failures are only returned) and
// forgets earlier failures; each run starts with it.
void on_write_error(write_error_handler handler);
// Hands the first failed write of the run to the handler.
void write_failed(int handle);
bool write_error_seen();
// "write error" on standard error, unless standard error is the handle
// that failed.
void report_write_error(int handle);

int hwrite(int handle, const void* bytes, unsigned count);  // count, or 0 on failure

// Coalesced writes.  While on, hwrite keeps small writes in one buffer,
// which goes out when it fills, before a write to another handle (so the
// order of bytes across all handles is the order of the calls), before
// hclose, and when coalescing is turned off.  A terminal is written at
// once, so that a person watching sees each report as it comes.  A write
// that fails while the buffer goes out reports through write_failed then,
// and the hwrite calls that filled it have already returned their count.
// Turning it off writes what is held; turning it on again forgets which
// handles are terminals.
void coalesce_writes(bool on);
// Writes out what coalesced writes hold (before a handle is closed other
// than by hclose).
void flush_writes();
// close(); a failure (data the system could not write after all) is a
// failed write.  0, or -1 on failure.
int hclose(int handle);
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
