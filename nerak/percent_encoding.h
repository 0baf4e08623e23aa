// Percent-encoding of bytes for a URI: the SARIF log's file names and the
// language server's file URIs write a path this way, each with its own set
// of bytes that stay as they are.
#pragma once
#include <string>
#include <string_view>

namespace nerak {

// The bytes, with each one that is neither an ASCII letter, an ASCII digit
// nor one of kept written as "%XX" (upper-case hexadecimal digits).
std::string percent_encoded(std::string_view bytes, std::string_view kept);

}  // namespace nerak
