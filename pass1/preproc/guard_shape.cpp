// The include guard of a header's text, found by a light scan of its lines:
// comments become blanks (a comment over lines joins them), a backslash
// before a line end joins the next line, and only the directive lines and
// whether other lines hold text are looked at.
#include "pass1/preproc/guard_shape.h"

#include <vector>

#include "common/char_classes.h"

namespace pass1 {

namespace {

// The text's logical lines with comments blanked, each trimmed; empty
// lines are left out.
std::vector<std::string> significant_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    bool in_comment = false;
    char quote = 0;
    auto finish = [&] {
        size_t a = line.find_first_not_of(" \t\f\v\r");
        if (a != std::string::npos) {
            size_t b = line.find_last_not_of(" \t\f\v\r");
            lines.push_back(line.substr(a, b - a + 1));
        }
        line.clear();
        quote = 0;
    };
    for (size_t i = 0; i < text.size(); i++) {
        char c = text[i];
        char next = i + 1 < text.size() ? text[i + 1] : 0;
        if (c == '\\' && (next == '\n' || (next == '\r' && i + 2 < text.size() && text[i + 2] == '\n'))) {
            i += next == '\n' ? 1 : 2;
            continue;
        }
        if (in_comment) {
            if (c == '*' && next == '/') {
                in_comment = false;
                line += ' ';
                i++;
            }
            continue;
        }
        if (c == '\n') {
            finish();
            continue;
        }
        if (quote) {
            line += c;
            if (c == '\\' && next && next != '\n') line += text[++i];
            else if (c == quote) quote = 0;
            continue;
        }
        if (c == '/' && next == '*') {
            in_comment = true;
            i++;
            continue;
        }
        if (c == '/' && next == '/') {
            while (i + 1 < text.size() && text[i + 1] != '\n') i++;
            continue;
        }
        if (c == '"' || c == '\'') quote = c;
        line += c;
    }
    finish();
    return lines;
}

// The directive name of a line that is one ("" otherwise); rest is what follows it.
std::string directive_of(const std::string& line, std::string* rest) {
    if (line.empty() || line[0] != '#') return "";
    size_t i = 1;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) i++;
    size_t start = i;
    while (i < line.size() && is_name_char(line[i])) i++;
    std::string name = line.substr(start, i - start);
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) i++;
    *rest = line.substr(i);
    return name;
}

// A name at the start of text, and nothing but blanks (and closers) after it.
std::string leading_name(std::string_view text, bool parenthesised) {
    size_t i = 0;
    if (parenthesised) {
        if (text.empty() || text[0] != '(') return "";
        i = 1;
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) i++;
    }
    if (i >= text.size() || !is_name_start(text[i])) return "";
    size_t start = i;
    while (i < text.size() && is_name_char(text[i])) i++;
    std::string name(text.substr(start, i - start));
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) i++;
    if (parenthesised) {
        if (i >= text.size() || text[i] != ')') return "";
        i++;
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) i++;
    }
    return i == text.size() ? name : "";
}

// The macro a guard's opening line tests for being undefined.
std::string guard_of_opening(const std::string& name, const std::string& rest) {
    if (name == "ifndef") return leading_name(rest, false);
    if (name != "if" || rest.empty() || rest[0] != '!') return "";
    std::string_view after(rest);
    after.remove_prefix(1);
    while (!after.empty() && (after[0] == ' ' || after[0] == '\t')) after.remove_prefix(1);
    if (after.substr(0, 7) != "defined") return "";
    after.remove_prefix(7);
    while (!after.empty() && (after[0] == ' ' || after[0] == '\t')) after.remove_prefix(1);
    if (!after.empty() && after[0] == '(') return leading_name(after, true);
    return leading_name(after, false);
}

}  // namespace

std::string guard_macro_of(std::string_view text) {
    std::vector<std::string> lines = significant_lines(text);
    if (lines.empty()) return "";
    std::string rest;
    std::string guard = guard_of_opening(directive_of(lines[0], &rest), rest);
    if (guard.empty()) return "";
    int depth = 1;
    for (size_t i = 1; i < lines.size(); i++) {
        std::string name = directive_of(lines[i], &rest);
        if (name == "if" || name == "ifdef" || name == "ifndef") {
            depth++;
        } else if ((name == "else" || name == "elif") && depth == 1) {
            return "";
        } else if (name == "endif" && --depth == 0) {
            return i + 1 == lines.size() ? guard : "";
        }
    }
    return "";
}

}  // namespace pass1
