// Percent-encoding of bytes for a URI, with the caller's set of kept bytes.
#include "nerak/percent_encoding.h"

namespace nerak {

std::string percent_encoded(std::string_view bytes, std::string_view kept) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     kept.find(char(c)) != std::string_view::npos;
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

}  // namespace nerak
