// The progress line "[ 37/412] kernel/fatfs.c" on standard error, shown
// only when standard error is a terminal and more than a few files are
// checked; it is rubbed out before anything else is written.
#pragma once
#include <string>

namespace nerak {

class progress {
public:
    explicit progress(int total);
    void show(int done, const std::string& name);
    // Before other output: rubs the line out when that output goes to the
    // terminal too (always for standard error).
    void before_output(bool to_stderr);
    void clear();

private:
    bool on_;
    bool out_is_terminal_;
    bool shown_ = false;
    int total_;
};

}  // namespace nerak
