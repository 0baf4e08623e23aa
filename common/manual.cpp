// Formats a program's manual (manual.h) as a usage text and as a roff page.
#include "common/manual.h"

#include <cstring>

namespace nerak_manual {

namespace {

// Words of text filled into lines of `width` after `indent` blanks; the first
// line starts at column `first_col` (already written by the caller).
void fill(std::string& out, const char* text, size_t indent, size_t first_col, size_t width) {
    size_t col = first_col;
    bool line_has_word = false;
    const char* p = text;
    while (*p) {
        while (*p == ' ' || *p == '\n') p++;
        if (!*p) break;
        const char* start = p;
        while (*p && *p != ' ' && *p != '\n') p++;
        size_t len = size_t(p - start);
        // The 1 counts the blank before the word. A word longer than the width is never split: it
        // stands alone on its line and overruns.
        if (line_has_word && col + 1 + len > width) {
            out += '\n';
            out.append(indent, ' ');
            col = indent;
            line_has_word = false;
        }
        if (line_has_word) {
            out += ' ';
            // Pads the first line from where the caller stopped: after a seven-letter term col is
            // 9, so 13 blanks bring the text to column 22.
            col++;
        } else if (col < indent) {
            out.append(indent - col, ' ');
            col = indent;
        }
        out.append(start, len);
        col += len;
        line_has_word = true;
    }
    // Written even when text has no words, so the line the caller began is always ended.
    out += '\n';
}

// roff text: a backslash is doubled, a line that would start with '.' or '\''
// is protected, and '-' is a real minus (options).
std::string roff_escape(const char* text) {
    std::string out;
    bool line_start = true;
    for (const char* p = text; *p; p++) {
        char c = *p;
        // line_start is true for the first character too, so each piece is protected wherever the
        // caller puts it.
        if (line_start && (c == '.' || c == '\'')) out += "\\&";
        if (c == '\\') out += "\\e";
        else if (c == '-') out += "\\-";
        else out += c;
        line_start = c == '\n';
    }
    return out;
}

void roff_paragraphs(std::string& out, const char* text) {
    std::string t = text;
    size_t at = 0;
    // The last paragraph sets end to t.size(), so at becomes size + 2 and the loop stops; empty
    // paragraphs write nothing.
    while (at <= t.size()) {
        size_t end = t.find("\n\n", at);
        if (end == std::string::npos) end = t.size();
        std::string para = t.substr(at, end - at);
        if (!para.empty()) out += ".PP\n" + roff_escape(para.c_str()) + "\n";
        at = end + 2;
    }
}

}  // namespace

std::string usage_text(const page& p) {
    std::string out;
    const char* s = p.synopsis;
    bool first = true;
    while (*s) {
        const char* end = std::strchr(s, '\n');
        size_t len = end ? size_t(end - s) : std::strlen(s);
        // The seven blanks are as wide as "usage: ", which lines up the further synopsis lines.
        out += first ? "usage: " : "       ";
        out.append(s, len);
        out += '\n';
        first = false;
        s += len;
        // Steps over a newline but never over the terminating NUL, on which the outer loop stops.
        if (*s == '\n') s++;
    }
    fill(out, p.summary, 0, 0, 79);
    for (const section* sec = p.sections; sec->heading; sec++) {
        // Such a section still appears in the manual page, since roff_page does not look at
        // in_usage.
        if (!sec->in_usage) continue;
        out += '\n';
        std::string heading = sec->heading;
        for (char& c : heading) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        out += heading + ":\n";
        if (sec->paragraph) fill(out, sec->paragraph, 2, 0, 79);
        for (const entry* e = sec->entries; e && e->term; e++) {
            out += "  ";
            out += e->term;
            size_t col = 2 + std::strlen(e->term);
            // The text column is 22 with at least two blanks before it. A term of 18 characters
            // gives 20 + 2 and stays on the line; one of 19 gives 23, so its text starts on the
            // next line, and col 0 makes fill indent it in full.
            if (col + 2 > 22) {
                out += '\n';
                col = 0;
            }
            fill(out, e->text, 22, col, 79);
        }
    }
    return out;
}

std::string roff_page(const page& p, const char* date, const char* version) {
    std::string name = p.name, upper = name;
    for (char& c : upper) c = char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    std::string out = ".TH " + upper + " 1 \"" + date + "\" \"Nerak " + version + "\" \"User Commands\"\n";
    out += ".SH NAME\n" + roff_escape(p.name) + " \\- " + roff_escape(p.summary) + "\n";
    // .nf stops roff from filling, so the synopsis keeps its line breaks; .fi turns filling on
    // again for the description.
    out += ".SH SYNOPSIS\n.nf\n" + roff_escape(p.synopsis) + "\n.fi\n";
    out += ".SH DESCRIPTION\n";
    roff_paragraphs(out, p.description);
    for (const section* sec = p.sections; sec->heading; sec++) {
        out += std::string(".SH ") + sec->heading + "\n";
        if (sec->paragraph) roff_paragraphs(out, sec->paragraph);
        // .TP takes the line after it as the tag, here the bold term, and what follows as the
        // indented body, so a term must be a single line.
        for (const entry* e = sec->entries; e && e->term; e++)
            out += ".TP\n.B " + roff_escape(e->term) + "\n" + roff_escape(e->text) + "\n";
    }
    return out;
}

}  // namespace nerak_manual
