// The C standards as compilers name them (-std=NAME, --std=NAME) and the
// input dialect pass1 reads each as.
#pragma once
#include <string>
#include <string_view>

namespace nerak {

// -A89 or -A99 for a standard's name; empty for a name that is neither
// (C++, or unknown).
std::string dialect_flag(std::string_view standard);

}  // namespace nerak
