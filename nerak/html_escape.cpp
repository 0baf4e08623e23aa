// Escaping for the HTML report.  UTF-8 is decoded strictly (no overlong
// forms, no surrogates, nothing past U+10FFFF) so that a sequence the
// browser would read otherwise than this code cannot slip through.
#include "nerak/html_escape.h"

#include <cstdint>

namespace nerak {

namespace {

// The length of the valid UTF-8 sequence at s[at] and its code point; 0
// when the bytes there are not one.
size_t utf8_sequence(std::string_view s, size_t at, uint32_t* code) {
    unsigned char c = static_cast<unsigned char>(s[at]);
    size_t n = c < 0x80 ? 1 : (c & 0xe0) == 0xc0 ? 2 : (c & 0xf0) == 0xe0 ? 3 : (c & 0xf8) == 0xf0 ? 4 : 0;
    if (n == 0 || at + n > s.size()) return 0;
    uint32_t cp = n == 1 ? c : c & (0x7f >> n);
    for (size_t k = 1; k < n; k++) {
        unsigned char t = static_cast<unsigned char>(s[at + k]);
        if ((t & 0xc0) != 0x80) return 0;
        cp = cp << 6 | (t & 0x3f);
    }
    static const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[n] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
    *code = cp;
    return n;
}

// Code points written as bytes: controls (the tab excepted), the C1
// controls, and those that change the order or the visibility of the text
// around them, with which a line can show other code than it holds.
bool hidden_code_point(uint32_t cp) {
    if (cp < 0x20) return cp != '\t';
    if (cp >= 0x7f && cp <= 0x9f) return true;
    if (cp == 0x200b || cp == 0x200e || cp == 0x200f || cp == 0x061c || cp == 0xfeff) return true;
    return (cp >= 0x202a && cp <= 0x202e) || (cp >= 0x2066 && cp <= 0x2069);
}

const char* reference(char c) {
    switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    case '\'': return "&#39;";
    default: return nullptr;
    }
}

void append_bytes_shown(std::string_view bytes, bool marked, std::string* out) {
    static const char hex[] = "0123456789ABCDEF";
    if (marked) *out += "<span class=\"x\">";
    for (unsigned char c : bytes) {
        *out += "\\x";
        *out += hex[c >> 4];
        *out += hex[c & 15];
    }
    if (marked) *out += "</span>";
}

}  // namespace

std::string html_text(std::string_view bytes, bool marked) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    size_t odd_start = 0, odd_length = 0;  // the run of bytes shown as "\xNN"
    auto end_odd_run = [&] {
        if (odd_length) append_bytes_shown(bytes.substr(odd_start, odd_length), marked, &out);
        odd_length = 0;
    };
    for (size_t at = 0; at < bytes.size();) {
        uint32_t cp = 0;
        size_t n = utf8_sequence(bytes, at, &cp);
        if (n == 0 || hidden_code_point(cp)) {
            if (odd_length == 0) odd_start = at;
            size_t taken = n ? n : 1;
            odd_length += taken;
            at += taken;
            continue;
        }
        end_odd_run();
        if (const char* ref = reference(bytes[at])) out += ref;
        else out.append(bytes.substr(at, n));
        at += n;
    }
    end_odd_run();
    return out;
}

std::string html_with_code(std::string_view text) {
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        size_t open = text.find('`', at), close = open == std::string_view::npos ? open : text.find('`', open + 1);
        if (close == std::string_view::npos) break;
        out += html_text(text.substr(at, open - at)) + "<code>" + html_text(text.substr(open + 1, close - open - 1)) +
               "</code>";
        at = close + 1;
    }
    return out + html_text(text.substr(at));
}

}  // namespace nerak
