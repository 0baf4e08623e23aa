// The passes' output read back as lines: the file header line of pass1,
// diagnostics split into kind, file, line and message, and any other text.
// A line that the pass wrapped (a break, then a TAB) is joined back first.
#pragma once
#include <string>
#include <vector>

namespace nerak {

enum class line_type { header, diagnostic, other };
enum class severity { warning, error };

struct diag_line {
    line_type type = line_type::other;
    std::string text;           // the whole line as the pass wrote it, joined, without its line end
    severity level = severity::error;
    bool internal = false;      // pass1's "Internal error: "
    std::string file;           // empty when the line names none
    int line = 0;               // 0 when the line gives none
    std::string message;
    // An in-source suppression covers it: the structured channel's
    // "suppressed" (the text lines never say so).
    bool suppressed_in_source = false;
};

// pass1's lines: "  Warning file(12): text", "Error file: text",
// "Internal error:  file(3): text" and the "file:" header.
std::vector<diag_line> read_pass1_lines(const std::string& output);

// pass2's lines: "Error: text", "  Warning: text", "Nerak: text".
std::vector<diag_line> read_pass2_lines(const std::string& output);

// The lines of a pass's output with continuation lines joined back.
std::vector<std::string> joined_lines(const std::string& output);

}  // namespace nerak
