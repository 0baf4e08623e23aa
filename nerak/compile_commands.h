// Reading a compile_commands.json (the compilation database that CMake,
// Bear and clang-tidy use): each entry's file, directory and -I, -D, -U.
#pragma once
#include <string>
#include <vector>

namespace nerak {

struct compile_entry {
    std::string directory;           // absolute
    std::string file;                // as the entry gives it
    std::vector<std::string> flags;  // "-I<dir>", "-D<def>", "-U<name>"
};

// Appends the usable entries, and a line to problems for a malformed
// database or entry.
void read_compile_commands(const std::string& path, std::vector<compile_entry>* entries,
                           std::vector<std::string>* problems);

// A command line split as a POSIX shell splits words (quotes, backslashes).
std::vector<std::string> split_command(const std::string& command);

}  // namespace nerak
