// Configuration files beside the programs and relative to themselves (see
// config_location.h).
#include "common/config_location.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "common/paths.h"

std::string executable_directory() {
    char buf[4096];
    // readlink adds no terminating NUL, so the string is built from the returned length.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "";
    std::string self(buf, size_t(n));
    size_t slash = self.rfind('/');
    return slash == std::string::npos ? "" : self.substr(0, slash);
}

std::string config_beside_program(const char* name) {
    if (!name || !*name || find_last_separator(name)) return "";
    std::string dir = executable_directory();
    if (dir.empty()) return "";
    std::string path = dir + "/" + name;
    struct stat st;
    // stat follows symbolic links, so a link to a regular file counts, while a directory of that
    // name yields "".
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? path : "";
}

bool is_relocatable_marker(const char* line) {
    size_t n = std::strlen(relocatable_config_marker);
    if (std::strncmp(line, relocatable_config_marker, n) != 0) return false;
    // Only blanks and line-end bytes may follow the marker text, so a trailing CR LF still matches
    // but a further word does not.
    for (const char* p = line + n; *p; p++)
        if (*p != '\r' && *p != '\n' && *p != ' ' && *p != '\t') return false;
    return true;
}

std::string relocate_config_path(const std::string& config_path, const char* value) {
    // An empty value stays empty instead of becoming the directory itself.
    if (!*value || is_absolute_path(value)) return value;
    size_t slash = config_path.rfind('/');
    // For value "inc", "/opt/n/cfg" gives "/opt/n/inc" and a bare "cfg" gives "./inc"; "/cfg"
    // leaves dir empty, which still joins to "/inc".
    std::string dir = slash == std::string::npos ? "." : config_path.substr(0, slash);
    return dir + "/" + value;
}
