// The byte plumbing of msgfilter and its main loop.  One memory block of at
// most 64000 bytes is split into an input half and an output half.  Standard
// input is read as raw bytes in blocks; CR and LF end a line (so CR LF is one
// line end and the empty line between them produces nothing), a NUL byte or
// the end of the file ends the input.  Lines are cut to 132 characters and
// handed to the line parser.  Standard output receives the signature, the
// records and the end record exactly as built; nothing is translated.
//
// A write that fails (a full disk, a closed pipe) would leave the IDE a
// stream cut short with nothing said, so it stops the filter: "write error"
// on standard error and exit 3, the filter's failure code.  A read that
// fails (standard input a directory, an I/O error) is no end of input: the
// records of the lines read before it are written, without the end record,
// so that the stream shows itself cut short, and the filter says "read
// error" and exits 3.  So does memory that cannot be had for the buffers,
// with "out of memory" and nothing written.
#include "msgfilter/msgfilter.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unistd.h>

namespace {

constexpr size_t block_limit = 64000;
constexpr char signature[] = "BI#PIP#OK";  // written with its NUL: 10 bytes

// The memory block and its two halves.
struct stream_buffers {
    unsigned char* block;
    size_t half;           // B / 2: size of each half
    unsigned char* input;  // first half
    unsigned char* output; // second half
    size_t output_fill;
    int input_handle;
    int output_handle;
    bool write_failed;     // nothing more is written once a write failed
};
stream_buffers streams;

// The line being collected.
struct line_state {
    char text[line_limit];
    size_t length;
};
line_state current_line;

// A failure message on standard error; standard error failing too leaves
// only the exit code.
void say(const char* text, size_t length) {
    ssize_t ignored = write(STDERR_FILENO, text, length);
    (void)ignored;
}

bool allocate_block() {
    streams.block = new (std::nothrow) unsigned char[block_limit];
    if (!streams.block) {
        static const char text[] = "out of memory\r\n";
        say(text, sizeof text - 1);
        return false;
    }
    streams.half = block_limit / 2;
    streams.input = streams.block;
    streams.output = streams.block + streams.half;
    streams.output_fill = 0;
    return true;
}

void report_write_error() {
    streams.write_failed = true;
    if (streams.output_handle == STDERR_FILENO) return;
    static const char text[] = "write error\r\n";
    say(text, sizeof text - 1);
}

// Writes all of bytes to the output, appending at its end when it is a
// seekable file.
void write_all(const unsigned char* bytes, size_t count) {
    if (streams.write_failed) return;
    lseek(streams.output_handle, 0, SEEK_END);
    while (count > 0) {
        ssize_t done = write(streams.output_handle, bytes, count);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) {
            report_write_error();
            return;
        }
        bytes += done;
        count -= static_cast<size_t>(done);
    }
}

// Reads the next block of standard input into the input half: the count,
// 0 at the end of the input, -1 when reading fails.
ssize_t read_block() {
    for (;;) {
        ssize_t got = read(streams.input_handle, streams.input, streams.half);
        if (got < 0 && errno == EINTR) continue;
        return got < 0 ? -1 : got;
    }
}

void end_line() {
    if (current_line.length > 0) process_line(current_line.text, current_line.length);
    current_line.length = 0;
}

// Feeds one block to the line collector; false when a NUL ended the input.
bool take_block(const unsigned char* bytes, size_t count) {
    for (size_t i = 0; i < count; i++) {
        unsigned char c = bytes[i];
        if (c == 0) return false;
        if (c == '\r' || c == '\n') {
            end_line();
        } else if (current_line.length < line_limit) {
            current_line.text[current_line.length++] = static_cast<char>(c);
        }
    }
    return true;
}

}  // namespace

void out_byte(uint8_t byte) {
    if (streams.output_fill == streams.half) out_flush();
    streams.output[streams.output_fill++] = byte;
}

void out_bytes(const char* bytes, size_t count) {
    while (count > 0) {
        if (streams.output_fill == streams.half) out_flush();
        size_t room = streams.half - streams.output_fill;
        size_t n = count < room ? count : room;
        memcpy(streams.output + streams.output_fill, bytes, n);
        streams.output_fill += n;
        bytes += n;
        count -= n;
    }
}

void out_flush() {
    write_all(streams.output, streams.output_fill);
    streams.output_fill = 0;
}

int msgfilter_run(int input, int output) {
    if (!allocate_block()) return exit_no_memory;
    streams.input_handle = input;
    streams.output_handle = output;
    streams.write_failed = false;
    reset_filter_files();
    current_line.length = 0;
    out_bytes(signature, sizeof signature);
    bool read_failed = false;
    for (;;) {
        ssize_t count = read_block();
        if (count < 0) {
            read_failed = true;
            break;
        }
        if (count == 0 || !take_block(streams.input, size_t(count)) || streams.write_failed) break;
    }
    if (read_failed) {
        // The line the failure cut off is dropped with the end record.
        out_flush();
        static const char text[] = "read error\r\n";
        say(text, sizeof text - 1);
    } else {
        end_line();
        out_byte(record_end);
        out_flush();
    }
    delete[] streams.block;
    streams.block = nullptr;
    return streams.write_failed || read_failed ? exit_failed : 0;
}
