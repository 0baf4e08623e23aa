// Reading an input file whole (a compilation database, a list file, a
// configuration file): only a regular file of a bounded size is read, so
// that a device, a pipe or a huge file named by mistake ends with a message
// instead of filling memory or waiting for ever.
#pragma once
#include <cstddef>
#include <string>

namespace nerak {

constexpr size_t mib = size_t(1) << 20;

// The bytes of the file at path, at most limit of them: true, or false with
// *why saying what is wrong ("is a directory", "is not a regular file",
// "is larger than 16 MiB", or the system's message).
bool read_file_text(const std::string& path, size_t limit, std::string* text, std::string* why);

}  // namespace nerak
