// Finding and joining the configuration files.  The names handed on are
// absolute, since a pass may run in another directory (a compilation
// database entry's).
#include "nerak/config_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "common/config_location.h"
#include "nerak/exit_status.h"
#include "nerak/file_text.h"
#include "nerak/pass_programs.h"

namespace fs = std::filesystem;

namespace nerak {

namespace {

constexpr char bundled_name[] = "nerakstd.cfg";
// The passes take at most 4 MiB; the two files joined stay below that.
constexpr size_t config_limit = mib;

bool regular_file(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string absolute(const std::string& path) {
    std::error_code ec;
    // lexically_normal folds "." and ".." by text alone, without looking at the disk.
    fs::path abs = fs::absolute(path, ec);
    return ec ? path : abs.lexically_normal().string();
}

// The file's text up to a DOS end-of-file byte, ending in a line end.
std::string config_text(const std::string& path) {
    std::string text, why;
    if (!read_file_text(path, config_limit, &text, &why))
        fail("cannot read the configuration file '%s': %s", path.c_str(), why.c_str());
    size_t eof = text.find('\x1a');
    if (eof != std::string::npos) text.resize(eof);
    if (!text.empty() && text.back() != '\n') text += "\r\n";
    return text;
}

// A relocatable configuration's text with its relative include and library
// paths made absolute and its marker dropped, so that it still means the
// same when joined with another in the temporary directory.
std::string relocated_text(const std::string& text, const std::string& path) {
    std::string out;
    bool relocatable = false;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string line = text.substr(at, end - at);
        at = end;
        std::string bare = line.substr(0, line.find_last_not_of("\r\n") + 1);
        if (is_relocatable_marker(bare.c_str())) {
            relocatable = true;
            continue;
        }
        if (relocatable && bare.size() > 2 && bare[0] == '-' && std::strchr("Iil", bare[1]) && bare[2] != '-')
            line = bare.substr(0, 2) + absolute(relocate_config_path(path, bare.c_str() + 2)) + "\r\n";
        out += line;
    }
    return out;
}

}  // namespace

// The configuration found: one past the passes' limit is refused here, once.
std::string found_config(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && size_t(st.st_size) > config_limit)
        fail("cannot read the configuration file '%s': is larger than %zu MiB", path.c_str(), config_limit / mib);
    return absolute(path);
}

std::string find_user_config(const command_options& opts) {
    if (regular_file(opts.config)) return found_config(opts.config);
    if (opts.config[0] != '/') {
        for (const char* var : {"HOME", "NERAK"}) {
            const char* dir = std::getenv(var);
            if (!dir || !*dir) continue;
            std::string path = std::string(dir) + "/" + opts.config;
            if (regular_file(path)) return found_config(path);
        }
    }
    struct stat st;
    if (opts.config_given && ::stat(opts.config.c_str(), &st) == 0)
        fail("cannot read the configuration file '%s': %s", opts.config.c_str(),
             S_ISDIR(st.st_mode) ? "is a directory" : "is not a regular file");
    if (opts.config_given) fail("cannot find the configuration file '%s'", opts.config.c_str());
    return "";
}

std::string find_bundled_config(const std::string& pass1_path) {
    for (const std::string& dir : {own_directory(nullptr), fs::path(pass1_path).parent_path().string()}) {
        if (dir.empty()) continue;
        std::string path = dir + "/" + bundled_name;
        if (regular_file(path)) return absolute(path);
    }
    return "";
}

std::vector<std::string> bundled_include_dirs(const std::string& bundled) {
    std::vector<std::string> dirs;
    if (bundled.empty()) return dirs;
    std::string text = relocated_text(config_text(bundled), bundled);
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        line = line.substr(0, line.find_last_not_of("\r \t") + 1);
        if (line.size() > 2 && line[0] == '-' && (line[1] == 'I' || line[1] == 'i') && line[2] != '-')
            dirs.push_back(absolute(line.substr(2)));
    }
    return dirs;
}

std::string passes_config(const std::string& bundled, const std::string& user, const temp_dir& tmp) {
    if (bundled.empty() || user.empty()) return bundled.empty() ? user : bundled;
    std::string joined = tmp.file("nerak.cfg");
    std::string text = relocated_text(config_text(bundled), bundled) + config_text(user);
    int fd = ::open(joined.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    int err = errno;
    if (fd >= 0 && ::close(fd) != 0 && ok) ok = false, err = errno;
    if (!ok) fail("cannot write '%s': %s", joined.c_str(), std::strerror(err));
    return joined;
}

}  // namespace nerak
