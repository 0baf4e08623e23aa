// Reading and writing framed messages.  A header block is bounded (8 KiB)
// and so is a body (64 MiB, more than any source file nerak checks), so
// that no stream makes the reader's buffer grow without end.
#include "nerak/lsp_framing.h"

#include <strings.h>

#include <algorithm>

namespace nerak {

namespace {

constexpr size_t header_limit = 8 * 1024;
constexpr size_t body_limit = 64 * 1024 * 1024;
constexpr char length_field[] = "content-length:";

// The value of the Content-Length field of a header block, or -1 when it
// has none or one that is not a number in bounds.
long long content_length(const std::string& header) {
    size_t at = 0;
    long long length = -1;
    while (at < header.size()) {
        size_t end = header.find('\n', at);
        if (end == std::string::npos) end = header.size();
        std::string line = header.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t n = sizeof length_field - 1;
        if (line.size() < n || strncasecmp(line.c_str(), length_field, n) != 0) continue;
        size_t digits = line.find_first_not_of(" \t", n);
        size_t stop = line.find_last_not_of(" \t");
        if (digits == std::string::npos || stop - digits >= 9) return -1;
        std::string number = line.substr(digits, stop - digits + 1);
        if (number.find_first_not_of("0123456789") != std::string::npos) return -1;
        length = std::stoll(number);
    }
    return length;
}

}  // namespace

frame_reader::result frame_reader::drop_header(size_t through, const std::string& why, std::string* problem) {
    buffer_.erase(0, through);
    *problem = why;
    return result::bad_header;
}

frame_reader::result frame_reader::next(std::string* body, std::string* problem) {
    if (skipping_ > 0) {
        size_t n = std::min(skipping_, buffer_.size());
        buffer_.erase(0, n);
        skipping_ -= n;
        if (skipping_ > 0) return result::none;
    }
    if (!in_body_) {
        size_t end = buffer_.find("\r\n\r\n");
        size_t skip = 4;
        if (end == std::string::npos) {
            if (buffer_.size() <= header_limit) return result::none;
            buffer_.clear();
            *problem = "a header block longer than 8 KiB";
            return result::bad_header;
        }
        if (end > header_limit) return drop_header(end + skip, "a header block longer than 8 KiB", problem);
        long long length = content_length(buffer_.substr(0, end));
        if (length < 0) return drop_header(end + skip, "a header without a usable Content-Length", problem);
        if (size_t(length) > body_limit) {
            skipping_ = size_t(length);  // the body is passed over as it comes
            return drop_header(end + skip, "a body larger than 64 MiB", problem);
        }
        buffer_.erase(0, end + skip);
        wanted_ = size_t(length);
        in_body_ = true;
    }
    if (buffer_.size() < wanted_) return result::none;
    *body = buffer_.substr(0, wanted_);
    buffer_.erase(0, wanted_);
    in_body_ = false;
    return result::message;
}

std::string framed(const std::string& body) {
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace nerak
