// -E text and the -M dependency list.
//
// With -E every processed line goes to preprocess_handle, with line markers
// "#line %d \"%s\"" wherever the text would otherwise lose step with the
// source (a file begins, an including file resumes, lines were joined).
#pragma once
#include <cstdint>
#include <string>

namespace pass1 {

void preprocessed_output_reset();

// With -E: a marker for the next line (line_count + 1 of current_file) at
// main_buffer's line_start; the text behind line_start is dropped.  Clears
// resync_pending.  Without -E nothing happens.
void emit_line_marker();
// With -E: raw text into the output, behind everything finished so far.
void output_text(const char* text, int32_t length);
// emit_line_marker for a marker composed before (the same bytes), then
// output_text(text): a re-included header repeats its opening marker.
void output_marker_and_text(const std::string& marker, const std::string& text);
// The marker emit_line_marker writes for line_count in current_file.
std::string line_marker_text();
// With -E, after each logical line: CR LF when with_line_end, then the line
// joins the finished output and main_buffer starts empty again.
void finish_output_line(bool with_line_end);
// n empty lines more: the further physical lines of a comment in a skipped
// line, which the line itself dropped.
void write_empty_lines(int32_t n);
// Writes all finished -E text to preprocess_handle.  Call it before any
// fatal exit so that what was already processed is not lost.  A failing
// write reports 103 "write error" and exits with 1.
void flush_preprocessed();
// The -E text produced between the two calls (finished text included, also
// what was written out meanwhile); empty without -E.
void capture_output_begin();
std::string capture_output_end();
// flush_preprocessed, then exit with `code`.
[[noreturn]] void preprocess_fatal_exit(int code);

// -M and -M1 (make_deps 1 or 2): the object name, the source name and the
// included files, on deps_handle (handle 1 when it is 0).
void write_dependencies();

}  // namespace pass1
