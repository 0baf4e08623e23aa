// Reading the passes' diagnostics back.  pass1 composes "kind file(line):
// message" and pass2 "kind: message"; both break a long line once at a
// blank and go on after a TAB, so a line that starts with a TAB continues
// the one before it and the break is put back as the blank it replaced.
#include "nerak/diag_lines.h"

#include <cctype>
#include <string_view>

namespace nerak {

namespace {

// Raw output becomes one diag_line per joined line, in the order printed. joined_lines splits the
// text and undoes the wraps, then pass1_line or pass2_line compares the start of each line with
// its table of prefixes. For pass1, split_place then parts file, line number and message. A line
// that fits no pattern is kept as line_type::other with its text, so callers can still print it.
bool starts_with(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// "file(12): message", "file: message" or ": message".
bool split_place(std::string_view rest, diag_line* d) {
    for (size_t p = rest.find('('); p != std::string_view::npos; p = rest.find('(', p + 1)) {
        size_t q = p + 1;
        while (q < rest.size() && std::isdigit(static_cast<unsigned char>(rest[q]))) q++;
        // At least one digit and at most six, as q - p counts the '(' too; this keeps std::stoi
        // within the range of int.
        if (q > p + 1 && q - p <= 7 && rest.substr(q, 3) == "): ") {
            d->file = std::string(rest.substr(0, p));
            d->line = std::stoi(std::string(rest.substr(p + 1, q - p - 1)));
            d->message = std::string(rest.substr(q + 3));
            return true;
        }
    }
    // With no line number the first ": " ends the file name, which is empty for ": message"; line
    // stays 0.
    size_t colon = rest.find(": ");
    if (colon == std::string_view::npos) return false;
    d->file = std::string(rest.substr(0, colon));
    d->message = std::string(rest.substr(colon + 2));
    return true;
}

diag_line pass1_line(const std::string& text) {
    static const struct {
        const char* prefix;
        severity level;
        bool internal;
    } kinds[] = {
        {"  Warning ", severity::warning, false},
        {"Error ", severity::error, false},
        {"Internal error:  ", severity::error, true},
    };
    diag_line d;
    d.text = text;
    for (auto& k : kinds) {
        if (!starts_with(text, k.prefix)) continue;
        // A line with a known prefix but no place after it stays line_type::other.
        if (split_place(std::string_view(text).substr(std::string_view(k.prefix).size()), &d)) {
            d.type = line_type::diagnostic;
            d.level = k.level;
            d.internal = k.internal;
        }
        return d;
    }
    if (!text.empty() && text.back() == ':') d.type = line_type::header;
    return d;
}

diag_line pass2_line(const std::string& text) {
    static const struct {
        const char* prefix;
        severity level;
    } kinds[] = {
        {"Error: ", severity::error},
        {"  Warning: ", severity::warning},
        {"Nerak: ", severity::error},
    };
    diag_line d;
    d.text = text;
    for (auto& k : kinds) {
        if (!starts_with(text, k.prefix)) continue;
        d.type = line_type::diagnostic;
        d.level = k.level;
        // file and line stay unset here, as pass2 puts its places inside the message; pass2_rule
        // takes them from there.
        d.message = text.substr(std::string_view(k.prefix).size());
        break;
    }
    return d;
}

}  // namespace

std::vector<std::string> joined_lines(const std::string& output) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < output.size()) {
        size_t end = output.find('\n', at);
        size_t next = end == std::string::npos ? output.size() : end + 1;
        if (end == std::string::npos) end = output.size();
        std::string line = output.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A TAB on the very first line has nothing to continue, so that line is kept whole.
        // Otherwise "bad\r\n\tname" becomes "bad name": the CR and the TAB go, and one blank
        // stands for the break.
        if (!line.empty() && line[0] == '\t' && !lines.empty()) {
            lines.back() += ' ';
            lines.back().append(line, 1);
        } else
            lines.push_back(std::move(line));
        at = next;
    }
    return lines;
}

std::vector<diag_line> read_pass1_lines(const std::string& output) {
    std::vector<diag_line> out;
    for (auto& l : joined_lines(output)) out.push_back(pass1_line(l));
    return out;
}

std::vector<diag_line> read_pass2_lines(const std::string& output) {
    std::vector<diag_line> out;
    for (auto& l : joined_lines(output)) out.push_back(pass2_line(l));
    return out;
}

}  // namespace nerak
