// The -E text and the -M dependency list.
//
// Finished lines leave main_buffer after every logical line and collect in
// one output block, which is written to preprocess_handle when it fills and
// when the input ends (or before a fatal exit), so main_buffer never holds
// more than the line being processed.  The bytes written are the lines with
// their CR LF, the line markers, and the empty lines of directives and
// skipped groups.
#include "pass1/preproc/preprocessed_output.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/handle_io.h"
#include "common/paths.h"
#include "common/process_exit.h"
#include "pass1/preproc/source_input.h"
#include "pass1/report/diagnostics.h"
#include "pass1/report/output_handles.h"
#include "pass1/report/settings.h"

namespace pass1 {

namespace {

constexpr size_t output_block = 64 * 1024;

// Finished -E text not yet written.  Lines are short and come one at a
// time: a plain byte array, grown only for a line longer than all before,
// keeps each append to one copy.  The array is made at the first append,
// so that a checking run, which writes no -E text, never fills one.
struct pending_text {
    std::vector<char> bytes;
    size_t used = 0;
    // Room for n more bytes; where they go.
    char* room(size_t n) {
        if (n > bytes.size() - used)
            bytes.resize(std::max({2 * bytes.size(), used + n, output_block + 4096}));
        return bytes.data() + used;
    }
    void append(const char* text, size_t n) {
        std::memcpy(room(n), text, n);
        used += n;
    }
};

struct output_state {
    pending_text pending;
    bool writing;          // a write is in progress (a failing one must not recurse)
    bool capturing;        // the text from capture_from on is also wanted in captured
    size_t capture_from;
    std::string captured;
};
output_state out;

void write_pending() {
    if (out.pending.used == 0 || out.writing) return;
    out.writing = true;
    if (out.capturing) {
        out.captured.append(out.pending.bytes.data() + out.capture_from, out.pending.used - out.capture_from);
        out.capture_from = 0;
    }
    // A failing write ends the run through end_after_write_error.
    hwrite(outputs.preprocessed, out.pending.bytes.data(), unsigned(out.pending.used));
    out.pending.used = 0;
    out.writing = false;
}

// Moves the finished text in front of main_buffer's line_start to the output.
void take_finished_text() {
    line_buffer* b = &src.main_buffer;
    size_t n = size_t(b->line_start - b->base);
    if (n == 0) return;
    out.pending.append(b->base, n);
    std::memmove(b->base, b->line_start, size_t(b->end - b->line_start) + 1);
    b->mark -= n;
    b->cursor -= n;
    b->end -= n;
    b->line_start = b->base;
}

// "#line N \"name\"" CR LF for the current file and line: its pieces.
struct marker_pieces {
    char number[12];
    size_t number_length;
    const char* name;
    size_t name_length;
    size_t length() const { return 6 + number_length + 2 + name_length + 3; }
};

void marker_pieces_now(marker_pieces* m) {
    m->name = src.current_file && src.current_file->text ? src.current_file->text : "";
    m->name_length = std::strlen(m->name);
    // A marker is written for every inclusion, so this is kept out of printf.
    m->number_length = size_t(std::to_chars(m->number, m->number + sizeof m->number,
                                            line_after(src.line_count)).ptr - m->number);
}

void compose_line_marker(char* p, const marker_pieces& m) {
    std::memcpy(p, "#line ", 6);
    std::memcpy(p + 6, m.number, m.number_length);
    p += 6 + m.number_length;
    *p++ = ' ';
    *p++ = '"';
    std::memcpy(p, m.name, m.name_length);
    std::memcpy(p + m.name_length, "\"\r\n", 3);
}

// What follows a marker: the line buffer starts afresh.
void marker_written() {
    line_buffer* b = &src.main_buffer;
    b->mark = b->cursor = b->end = b->line_start;
    *b->end = 0;
    src.resync_pending = 0;
    if (out.pending.used >= output_block) write_pending();
}

}  // namespace

void preprocessed_output_reset() { out = output_state{}; }

void capture_output_begin() {
    out.capturing = true;
    out.capture_from = out.pending.used;
    out.captured.clear();
}

std::string capture_output_end() {
    if (!out.capturing) return {};
    out.captured.append(out.pending.bytes.data() + out.capture_from, out.pending.used - out.capture_from);
    out.capturing = false;
    return std::move(out.captured);
}

void emit_line_marker() {
    if (!settings.preprocess_handle) return;
    take_finished_text();
    // Composed in place behind the text.
    marker_pieces m;
    marker_pieces_now(&m);
    char* p = out.pending.room(m.length());
    out.pending.used += m.length();
    compose_line_marker(p, m);
    marker_written();
}

std::string line_marker_text() {
    marker_pieces m;
    marker_pieces_now(&m);
    std::string marker(m.length(), '\0');
    compose_line_marker(marker.data(), m);
    return marker;
}

void output_marker_and_text(const std::string& marker, const std::string& text) {
    if (!settings.preprocess_handle) return;
    take_finished_text();
    out.pending.append(marker.data(), marker.size());
    marker_written();
    out.pending.append(text.data(), text.size());
}

void output_text(const char* text, int32_t length) {
    if (!settings.preprocess_handle) return;
    take_finished_text();
    out.pending.append(text, size_t(length));
}

void finish_output_line(bool with_line_end) {
    line_buffer* b = &src.main_buffer;
    size_t n = size_t(b->end - b->base);
    char* to = out.pending.room(n + 2);
    std::memcpy(to, b->base, n);
    if (with_line_end) {
        to[n] = '\r';
        to[n + 1] = '\n';
        n += 2;
    }
    out.pending.used += n;
    b->line_start = b->mark = b->cursor = b->end = b->base;
    *b->base = 0;
    if (out.pending.used >= output_block) write_pending();
}

void write_empty_lines(int32_t n) {
    for (; n > 0; n--) {
        char* to = out.pending.room(2);
        to[0] = '\r';
        to[1] = '\n';
        out.pending.used += 2;
        if (out.pending.used >= output_block) write_pending();
    }
}

void flush_preprocessed() {
    if (!settings.preprocess_handle || !src.main_buffer.base) return;
    take_finished_text();
    write_pending();
}

void preprocess_fatal_exit(int code) {
    flush_preprocessed();
    process_exit(code);
}

void write_dependencies() {
    int handle = outputs.deps ? outputs.deps : 1;
    std::string source = src.main_source_name;
    std::string parts = source;
    split_path(parts);
    std::string object = merge_path("", split_name.c_str(), ".obj");
    std::string line = object + ": " + source + " ";
    if (src.included_files) {
        for (name_entry* e = src.included_files->next_entry; e; e = e->next_entry) {
            if (settings.make_deps != 2 && is_absolute_path(e->text)) continue;
            if (line.size() + std::strlen(e->text) > 63 && e->next_entry) {
                line += "\\\r\n";
                hwrite(handle, line.data(), unsigned(line.size()));
                line = "\t\t";
            }
            line += e->text;
            line += ' ';
        }
    }
    line += "\r\n\r\n";
    hwrite(handle, line.data(), unsigned(line.size()));
}

}  // namespace pass1
