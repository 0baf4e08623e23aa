// The files to check, in module order, from the inputs of the command line:
// files, directories (every *.c below, sorted), @listfiles and the entries
// of compile_commands.json files.
#pragma once
#include <string>
#include <vector>

#include "nerak/command_line.h"

namespace nerak {

struct source_unit {
    std::string path;                // the source path pass1 is given
    std::string dir;                 // pass1's working directory; empty: nerak's
    std::vector<std::string> flags;  // -I -D -U of its compile command
};

struct unit_list {
    std::vector<source_unit> units;
    std::vector<std::string> problems;  // inputs that cannot be checked, and why
};

unit_list collect_units(const command_options& opts);

// A path as seen from nerak's directory: name joined to dir when relative.
std::string path_from(const std::string& dir, const std::string& name);

// A name for messages: relative to nerak's directory when below it.
std::string shown_path(const std::string& name);

}  // namespace nerak
