// msgfilter: turns the diagnostics text of pass1 and pass2 into the record
// stream of the Borland IDE's transfer-filter protocol.  This header joins
// the two halves of the program: the byte stream plumbing (stream_io.cpp:
// the memory block, reading standard input, buffering and writing standard
// output) and the line parser that decides which records a line becomes
// (message_records.cpp); main.cpp runs it over standard input and output.
#pragma once
#include <cstddef>
#include <cstdint>

// Exit codes: 3 when the buffers cannot be had, the input cannot be read or
// the output cannot be written.
constexpr int exit_no_memory = 3;
constexpr int exit_failed = 3;

// Filters the text read from input into the record stream on output; the
// exit code.
int msgfilter_run(int input, int output);

// Record type bytes of the message stream.
enum record_type : uint8_t {
    record_new_file = 0,
    record_new_line = 1,
    record_end = 127,
};

// Longest line the filter looks at; further characters of a line are dropped.
constexpr size_t line_limit = 132;

// Output side: records are assembled in the second half of the memory block
// and written when it fills and at the end.
void out_byte(uint8_t byte);
void out_bytes(const char* bytes, size_t count);
void out_flush();

// Parser state carried from line to line: the name in the last new-file
// record (empty at start) and whether any new-file record was written.
struct file_state {
    char last_file[line_limit + 1];
    size_t last_file_length;
    bool file_sent;
};
extern file_state filter_files;

void reset_filter_files();
// Turns one line (no line end, at most line_limit bytes) into its records.
void process_line(const char* line, size_t length);
