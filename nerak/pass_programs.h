// Where pass1 and pass2 are: beside the nerak executable, then in the build
// tree's layout (nerak/nerak beside pass1/pass1), then on PATH.
#pragma once
#include <string>

namespace nerak {

// The path of the program, or an empty string when it is nowhere.
std::string find_pass(const std::string& name, const char* argv0);

// The directory of the running nerak executable (from /proc/self/exe, else
// argv0 when it has a slash), or an empty string.
std::string own_directory(const char* argv0);

}  // namespace nerak
