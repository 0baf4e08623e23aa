// The framing of the language server's messages: each JSON body comes after
// a header block ("Content-Length: N", other fields ignored) ended by an
// empty line.  The reader takes the bytes as they arrive and hands out whole
// bodies; a header block it cannot use is passed over and said, so that one
// bad message never stops the ones after it.
#pragma once
#include <cstddef>
#include <string>

namespace nerak {

class frame_reader {
public:
    enum class result { none, message, bad_header };

    void feed(const char* data, size_t n) { buffer_.append(data, n); }
    // The next body (message) or the reason a header was dropped
    // (bad_header); none when more bytes are needed.
    result next(std::string* body, std::string* problem);

private:
    result drop_header(size_t through, const std::string& why, std::string* problem);
    std::string buffer_;
    size_t wanted_ = 0;  // the body's length, once its header was read
    bool in_body_ = false;
    size_t skipping_ = 0;  // bytes of a refused body still to pass over
};

// A body framed for sending.
std::string framed(const std::string& body);

}  // namespace nerak
