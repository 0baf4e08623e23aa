// Bytes of the checked program (its source, file names, messages quoting
// it) as HTML text that shows them and is never markup: the five
// characters that HTML gives a meaning are written as references, and a
// byte that would not show as itself (a control byte, a byte that is not
// part of valid UTF-8, a code point that reorders or hides text) is
// written as "\xNN".
#pragma once
#include <string>
#include <string_view>

namespace nerak {

// For text in an element or an attribute value in double quotes.  With
// marked, each "\xNN" run is in <span class="x">, so that a page can tell
// it from the same four characters in the source.
std::string html_text(std::string_view bytes, bool marked = false);

// A text of the rule data, escaped, with its `code spans` as <code>.
std::string html_with_code(std::string_view text);

}  // namespace nerak
