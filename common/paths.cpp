// File-name helpers in the DOS style, and opening DOS names on Linux.
//
// Names are read as DOS sources write them: backslash, slash and colon
// separate the parts, and a leading backslash, slash or drive letter makes a
// name absolute.  The names this code builds are Linux names: split_path
// and merge_path write every separator as '/', keeping the case, so that a
// joined name printed in a diagnostic, a #line marker or a -M list opens in
// an editor or a compiler (a backslash there would read as an escape).
// split_path leaves the three parts of a name in split_dir, split_name and
// split_ext; merge_path joins a directory, a name and a default extension.
//
// dos_open opens such a name on a Linux file system: backslashes become
// slashes, and when the exact name does not exist each component is matched
// case-insensitively against its directory, so an include written FOO\BAR.H
// finds foo/bar.h.  dos_open_as also tells the name it opened.  A directory
// never opens as a file.
//
// An #include searches the same directories for every header, so a run
// remembers what it learnt: the listing of each directory it had to scan
// for a case-insensitive match, and every name that could not be opened for
// reading; a name whose directory was listed and has no entry like it in
// any case fails without a system call.  An open that may create or change
// a file forgets all of it.
#include "common/paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

std::string split_dir;
std::string split_name;
std::string split_ext;

static bool is_separator(char c) { return c == '\\' || c == '/' || c == ':'; }

const char* find_last_separator(const char* name) {
    const char* found = nullptr;
    for (const char* p = name; *p; p++)
        if (is_separator(*p)) found = p;
    return found;
}

const char* find_extension(const char* name) {
    for (const char* p = name + std::strlen(name); p > name;) {
        --p;
        if (*p == '.') return p;
        if (is_separator(*p)) return nullptr;
    }
    return nullptr;
}

void replace_char(char* s, char from, char to) {
    for (; *s; s++)
        if (*s == from) *s = to;
}

bool is_absolute_path(const char* name) {
    return name[0] == '\\' || name[0] == '/' ||
           (std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':');
}

std::string merge_path(const char* dir, const char* name, const char* ext) {
    std::string dest = dir ? dir : "";
    if (name && *name) {
        if (is_absolute_path(name))
            dest.clear();
        else if (!dest.empty() && !is_separator(dest.back()))
            dest += '/';
        dest += name;
        if (ext && *ext && !find_extension(name)) {
            if (ext[0] != '.') dest += '.';
            dest += ext;
        }
    }
    for (char& c : dest)
        if (c == '\\') c = '/';
    return dest;
}

void split_path(std::string& path) {
    std::string dir = path;
    for (char& c : dir)
        if (c == '\\') c = '/';
    const char* dot = find_extension(dir.c_str());
    if (dot) {
        size_t at = size_t(dot - dir.c_str());
        split_ext = dir.substr(at, 5);
        dir.resize(at);
    } else {
        split_ext.clear();
    }
    const char* sep = find_last_separator(dir.c_str());
    size_t name_at = sep ? size_t(sep - dir.c_str()) + 1 : 0;
    split_name = dir.substr(name_at, 127);
    dir.resize(name_at);
    split_dir = dir;
    path = merge_path(split_dir.c_str(), split_name.c_str(), split_ext.c_str());
}

namespace {

// What the read-only opens of this run found out about the file system.
struct open_lookups {
    std::unordered_map<std::string, std::vector<std::string>> listings;  // directory -> entry names
    std::unordered_set<std::string> missing;  // names (with '/') that did not open for reading
    std::unordered_map<std::string, std::string> present;  // names that did -> the name opened
    std::unordered_set<std::string> unreadable;  // directories listed empty because they did not open
    // Why the last directory listing could not be had for want of
    // descriptors or memory (EMFILE, ENFILE, ENOMEM), else 0: the open
    // being resolved then fails with that reason rather than as a name
    // that is not there.
    int listing_trouble = 0;
};
open_lookups lookups;
unsigned lookups_generation;

bool out_of_resources(int error) { return error == EMFILE || error == ENFILE || error == ENOMEM; }

const std::vector<std::string>& listing_of(const std::string& dir) {
    auto found = lookups.listings.find(dir);
    if (found != lookups.listings.end()) return found->second;
    if (DIR* d = opendir(dir.empty() ? "." : dir.c_str())) {
        std::vector<std::string>& names = lookups.listings[dir];
        while (dirent* e = readdir(d)) names.emplace_back(e->d_name);
        closedir(d);
        return names;
    }
    // A directory that cannot be opened for want of resources is not
    // remembered: it may well be listed later in the run.
    static const std::vector<std::string> none;
    if (out_of_resources(errno)) {
        lookups.listing_trouble = errno;
        return none;
    }
    lookups.unreadable.insert(dir);
    return lookups.listings[dir];
}

// True when the listing of name's directory, taken before, has no entry
// that matches its last component in any case: then neither the exact
// name nor a case-insensitive match can open, and no system call needs
// to find that out.
bool listed_absent(const std::string& name) {
    size_t slash = name.rfind('/');
    std::string dir = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
    std::string part = slash == std::string::npos ? name : name.substr(slash + 1);
    if (part.empty() || part == "." || part == "..") return false;
    auto found = lookups.listings.find(dir);
    if (found == lookups.listings.end() || lookups.unreadable.count(dir)) return false;
    for (const std::string& entry : found->second)
        if (strcasecmp(entry.c_str(), part.c_str()) == 0) return false;
    return true;
}

}  // namespace

void forget_open_lookups() {
    lookups = open_lookups{};
    lookups_generation++;
}

unsigned open_lookups_generation() { return lookups_generation; }

// Finds the entry of directory dir whose name equals part ignoring case
// (the first one the directory lists).
static bool match_entry(const std::string& dir, const std::string& part, std::string& found) {
    for (const std::string& name : listing_of(dir)) {
        if (strcasecmp(name.c_str(), part.c_str()) == 0) {
            found = name;
            return true;
        }
    }
    return false;
}

// Rebuilds name component by component, taking for each one that does not
// exist as written the directory entry that matches it ignoring case.  A
// last component that matches nothing is kept as written when the file is
// to be created.
static bool resolve_case(const std::string& name, bool creating, std::string& out) {
    out.clear();
    size_t i = 0;
    if (!name.empty() && name[0] == '/') {
        out = "/";
        i = 1;
    }
    while (i < name.size()) {
        size_t end = name.find('/', i);
        bool last = end == std::string::npos;
        if (last) end = name.size();
        std::string part = name.substr(i, end - i);
        i = last ? end : end + 1;
        if (part.empty()) continue;
        std::string candidate = out + part;
        struct stat st;
        if (part == "." || part == ".." || lstat(candidate.c_str(), &st) == 0) {
            out = candidate;
        } else {
            std::string found;
            if (match_entry(out, part, found))
                out += found;
            else if (last && creating)
                out = candidate;
            else
                return false;
        }
        if (!last) out += '/';
    }
    return !out.empty();
}

int dos_open(const char* name, int flags, int mode) {
    std::string opened;
    return dos_open_as(name, flags, mode, &opened);
}

int dos_open_as(const char* name, int flags, int mode, std::string* opened) {
    if (!name || !*name) {
        errno = ENOENT;
        return -1;
    }
    std::string unix_name = name;
    for (char& c : unix_name)
        if (c == '\\') c = '/';
    *opened = unix_name;
    bool reading = (flags & (O_ACCMODE | O_CREAT | O_TRUNC)) == O_RDONLY;
    if (!reading) {
        forget_open_lookups();
    } else if (lookups.missing.count(unix_name)) {
        errno = ENOENT;
        return -1;
    } else if (listed_absent(unix_name)) {
        lookups.missing.insert(unix_name);
        errno = ENOENT;
        return -1;
    }
    int fd = open(unix_name.c_str(), flags, mode);
    if (fd < 0 && (errno == EMFILE || errno == ENFILE)) {
        // No descriptor to open it with: whether the name is there at all
        // is told without one, so that a name that is not there fails as
        // one, and a search goes on past it.
        int error = errno;
        struct stat st;
        if (stat(unix_name.c_str(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR)) errno = error;
    }
    if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) {
        int exact_error = errno;
        lookups.listing_trouble = 0;
        std::string resolved;
        if (resolve_case(unix_name, (flags & O_CREAT) != 0, resolved) && resolved != unix_name) {
            fd = open(resolved.c_str(), flags, mode);
            *opened = resolved;
        } else {
            // Not there as written nor, as far as the listings tell, in
            // another case; a listing that could not be read leaves it open.
            errno = lookups.listing_trouble ? lookups.listing_trouble : exact_error;
        }
    }
    if (fd >= 0) {
        struct stat st;
        if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
            close(fd);
            fd = -1;
            errno = ENOENT;
        }
    }
    if (fd < 0 && reading && (errno == ENOENT || errno == ENOTDIR)) lookups.missing.insert(unix_name);
    if (fd >= 0 && reading) lookups.present[unix_name] = *opened;
    return fd;
}

int dos_open_known(const char* name, std::string* opened) {
    if (!name || !*name) return 0;
    std::string unix_name = name;
    for (char& c : unix_name)
        if (c == '\\') c = '/';
    auto found = lookups.present.find(unix_name);
    if (found != lookups.present.end()) {
        *opened = found->second;
        return 1;
    }
    if (lookups.missing.count(unix_name)) return 0;
    return -1;
}

const char* bounded_file_problem(int fd, unsigned long limit) {
    static char larger[48];
    struct stat st;
    if (fstat(fd, &st) != 0) return "is not a regular file";
    if (!S_ISREG(st.st_mode)) {
        // The null device stands for an empty file, as it always has.
        struct stat null_device;
        bool is_null = S_ISCHR(st.st_mode) && stat("/dev/null", &null_device) == 0 &&
                       S_ISCHR(null_device.st_mode) && st.st_rdev == null_device.st_rdev;
        return is_null ? nullptr : "is not a regular file";
    }
    if (static_cast<unsigned long>(st.st_size) <= limit) return nullptr;
    std::snprintf(larger, sizeof larger, "is larger than %lu MiB", limit >> 20);
    return larger;
}
