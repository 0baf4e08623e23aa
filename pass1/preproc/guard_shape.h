// Whether a header's whole text sits inside an include guard: a first
// directive "#ifndef G" (or "#if !defined G", "#if !defined(G)") whose
// #endif is the last directive, with nothing but blanks and comments
// before the one and after the other, and no #else or #elif of it.
#pragma once
#include <string>
#include <string_view>

namespace pass1 {

// G, or "" when text has no such guard.
std::string guard_macro_of(std::string_view text);

}  // namespace pass1
