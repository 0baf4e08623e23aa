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

private:
    std::string path_;
};

}  // namespace nerak
