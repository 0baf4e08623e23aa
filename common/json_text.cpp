// Escaping a JSON string (see json_text.h).
#include "common/json_text.h"

#include <cstring>

namespace {

// Length of the valid UTF-8 sequence at p (at most n bytes there), or 0.
// Overlong forms, surrogates and values beyond U+10FFFF are not valid.
size_t utf8_length(const unsigned char* p, size_t n) {
    unsigned char c = p[0];
    size_t len;
    unsigned lowest;
    // Lead bytes C0, C1 and F5 upwards start no valid sequence and are refused at once; lowest is
    // the smallest value that really needs len bytes.
    if (c >= 0xC2 && c <= 0xDF) len = 2, lowest = 0x80;
    else if (c >= 0xE0 && c <= 0xEF) len = 3, lowest = 0x800;
    else if (c >= 0xF0 && c <= 0xF4) len = 4, lowest = 0x10000;
    else return 0;
    // This must come before the loop, so that a sequence cut off by the end of the text is refused
    // without reading past n.
    if (len > n) return 0;
    // The mask keeps the value bits of the lead byte: E2 82 AC has len 3, so 0x7F >> 3 keeps 2,
    // and the loop makes 0x82, then 0x20AC.
    unsigned value = c & (0x7F >> len);
    for (size_t i = 1; i < len; i++) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        value = value << 6 | (p[i] & 0x3F);
    }
    if (value < lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    return len;
}

void append_escape(std::string& out, unsigned char c) {
    static const char hex[] = "0123456789abcdef";
    out += "\\u00";
    out += hex[c >> 4];
    out += hex[c & 15];
}

}  // namespace

void append_json_string(std::string& out, const char* text, size_t n) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    out += '"';
    for (size_t i = 0; i < n;) {
        unsigned char c = p[i];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            append_escape(out, c);
        } else if (c >= 0x80) {
            size_t len = utf8_length(p + i, n - i);
            if (len == 0) {
                append_escape(out, c);
            } else {
                out.append(text + i, len);
                i += len;
                // i already stands past the whole sequence, so the i++ below must be skipped.
                continue;
            }
        } else {
            out += char(c);
        }
        i++;
    }
    out += '"';
}

void append_json_string(std::string& out, const char* text) {
    if (!text) {
        out += "null";
        return;
    }
    append_json_string(out, text, std::strlen(text));
}
