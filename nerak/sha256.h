// SHA-256 of a text, for the hashes a report page's Content-Security-Policy
// names its own style and script by.
#pragma once
#include <string>
#include <string_view>

namespace nerak {

// The 32-byte digest in base64 (44 characters), as a CSP hash source takes it.
std::string sha256_base64(std::string_view bytes);

}  // namespace nerak
