// Finding the pass programs.  The directory of nerak itself comes from
// /proc/self/exe, so a nerak started through PATH or a symbolic link still
// finds the passes installed beside it.
#include "nerak/pass_programs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "common/config_location.h"

namespace nerak {

namespace {

bool executable_file(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string own_directory(const char* argv0) {
    std::string dir = executable_directory();
    if (!dir.empty() || !argv0 || !std::strchr(argv0, '/')) return dir;
    std::error_code ec;
    std::filesystem::path self = std::filesystem::absolute(argv0, ec);
    return ec ? "" : self.parent_path().string();
}

std::string find_pass(const std::string& name, const char* argv0) {
    std::string dir = own_directory(argv0);
    if (!dir.empty()) {
        for (std::string candidate : {dir + "/" + name, dir + "/../" + name + "/" + name})
            if (executable_file(candidate)) return std::filesystem::path(candidate).lexically_normal().string();
    }
    const char* path = std::getenv("PATH");
    std::string list = path ? path : "";
    size_t at = 0;
    while (at <= list.size()) {
        size_t end = list.find(':', at);
        if (end == std::string::npos) end = list.size();
        std::string d = list.substr(at, end - at);
        std::string candidate = (d.empty() ? "." : d) + "/" + name;
        if (executable_file(candidate)) return candidate;
        at = end + 1;
    }
    return "";
}

}  // namespace nerak
