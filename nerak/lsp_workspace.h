// The language server's workspace: the files of the program under the root
// (the entries of its compilation database, else every *.c below it), the
// records of each as last checked, and which are still to be checked before
// pass2 may look at the whole.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "nerak/command_line.h"
#include "nerak/source_units.h"

namespace nerak {

struct workspace_file {
    source_unit unit;
    std::string path;      // absolute and normal
    bool checked = false;  // a run of it has ended since it was last queued
    std::string records;   // its module's records; empty when its run left none
};

class workspace {
public:
    // The files of the command line's inputs when it named any, else of
    // root's compile_commands.json or build/compile_commands.json, else
    // every *.c below root.  problems gets the inputs that cannot be
    // checked.
    void load(const std::string& root, const command_options& opts, std::vector<std::string>* problems);

    int size() const { return int(files_.size()); }
    workspace_file& operator[](int i) { return files_[size_t(i)]; }
    // The file of path, or -1.
    int find(const std::string& path) const;
    // The directories the passes' names of the workspace are relative to.
    std::vector<std::string> directories() const;

    // Puts file i (again) in line for a check of its records.
    void queue(int i);
    // The next file in line, or -1.
    int next_queued();
    bool all_checked() const;
    std::string joined_records() const;

private:
    std::string root_;
    std::vector<workspace_file> files_;
    std::deque<int> queue_;
};

}  // namespace nerak
