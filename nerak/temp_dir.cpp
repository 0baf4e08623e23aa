// The temporary directory.  Its path is absolute, so that a pass started in
// another working directory still finds its record and output files.
#include "nerak/temp_dir.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "nerak/exit_status.h"

namespace nerak {

temp_dir::temp_dir() {
    const char* env = std::getenv("TMPDIR");
    std::string base = env && *env ? env : "/tmp";
    std::error_code ec;
    std::filesystem::path abs = std::filesystem::absolute(base, ec);
    if (!ec) base = abs.string();
    std::string pattern = base + "/nerak-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data()))
        fail("cannot make a temporary directory in '%s': %s", base.c_str(), std::strerror(errno));
    path_ = name.data();
}

temp_dir::~temp_dir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace nerak
