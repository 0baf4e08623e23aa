// The temporary directory.  Its path is absolute, so that a pass started in
// another working directory still finds its record and output files.
#include "nerak/temp_dir.h"

#include <fcntl.h>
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

int temp_dir::write_error() const {
    std::string probe = file("probe");
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    int error = 0;
    ssize_t w = ::write(fd, "x", 1);
    if (w != 1) error = w < 0 ? errno : ENOSPC;
    if (::close(fd) != 0 && !error) error = errno;
    ::unlink(probe.c_str());
    return error;
}

temp_dir::~temp_dir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace nerak
