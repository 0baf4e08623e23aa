// The private temporary directory of a run: created with mode 0700 under
// $TMPDIR (or /tmp), removed with everything in it when the run ends.
#pragma once
#include <string>

namespace nerak {

class temp_dir {
public:
    temp_dir();  // reports and ends the run when it cannot be made
    ~temp_dir();
    temp_dir(const temp_dir&) = delete;
    temp_dir& operator=(const temp_dir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // 0 when a byte can be written to a new file here, else the errno
    // that stops it (a full disk): a pass that failed for want of room
    // here could not say so itself, its error file lying here too.
    int write_error() const;

private:
    std::string path_;
};

}  // namespace nerak
