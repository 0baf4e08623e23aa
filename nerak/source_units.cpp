// Gathering the source units.  Each input is looked at once: a directory is
// walked for *.c files (sorted, so the module order does not depend on the
// file system), a @listfile is read as more inputs, a plain name must be a
// readable file.  Missing inputs are reported and the rest still checked.
// A file listed twice is checked once, as the first of its places.
#include "nerak/source_units.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "nerak/compile_commands.h"
#include "nerak/file_text.h"

namespace fs = std::filesystem;

namespace nerak {

namespace {

constexpr int max_list_depth = 16;
constexpr size_t list_file_limit = 64 * mib;  // a million names and more

struct collector {
    unit_list list;
    std::set<std::string> seen;  // canonical paths

    void problem(const std::string& text) { list.problems.push_back(text); }

    void missing(const std::string& name, const char* why) {
        problem("cannot check '" + shown_path(name) + "': " + why);
    }

    void add(source_unit unit) {
        // A file is the same file however it is named: found by its
        // canonical path.
        std::error_code ec;
        fs::path canonical = fs::weakly_canonical(path_from(unit.dir, unit.path), ec);
        std::string key = ec ? fs::path(unit.path).lexically_normal().generic_string() : canonical.string();
        if (!seen.insert(key).second) return;
        // pass1 would read a leading '-' as an option letter.
        if (!unit.path.empty() && unit.path[0] == '-') unit.path = "./" + unit.path;
        list.units.push_back(std::move(unit));
    }

    void add_directory(const std::string& dir) {
        std::vector<std::string> found;
        std::error_code ec;
        fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
        for (; !ec && it != end; it.increment(ec)) {
            std::error_code fec;
            const fs::path& p = it->path();
            std::string ext = p.extension().string();
            if ((ext == ".c" || ext == ".C") && it->is_regular_file(fec)) found.push_back(p.string());
        }
        if (ec) problem("cannot read directory '" + dir + "': " + ec.message());
        std::sort(found.begin(), found.end());
        // Each file is checked from its own directory, as a makefile there
        // would compile it, so that its quoted includes are found as the
        // compiler found them; it is named absolutely, so the names in the
        // records stay apart.
        for (auto& f : found) {
            std::error_code aec;
            fs::path abs = fs::absolute(f, aec).lexically_normal();
            if (aec) add({f, "", {}});
            else add({abs.string(), abs.parent_path().string(), {}});
        }
    }

    void add_list_file(const std::string& name, int depth) {
        if (depth > max_list_depth) {
            missing("@" + name, "list files nested too deep");
            return;
        }
        std::string text, why;
        if (!read_file_text(name, list_file_limit, &text, &why)) {
            problem("cannot read list file '" + name + "': " + why);
            return;
        }
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty() || line[0] == '#') continue;
            if (line.find('\0') != std::string::npos) {
                problem("list file '" + name + "' names a file with a NUL byte in it");
                continue;
            }
            add_input(line, depth + 1);
        }
    }

    void add_input(const std::string& arg, int depth, bool plain = false) {
        if (!plain && arg.size() > 1 && arg[0] == '@') {
            add_list_file(arg.substr(1), depth);
            return;
        }
        struct stat st;
        if (::stat(arg.c_str(), &st) != 0) {
            missing(arg, std::strerror(errno));
        } else if (S_ISDIR(st.st_mode)) {
            add_directory(arg);
        } else if (!S_ISREG(st.st_mode)) {
            missing(arg, "not a regular file");
        } else if (::access(arg.c_str(), R_OK) != 0) {
            missing(arg, std::strerror(errno));
        } else {
            add({arg, "", {}});
        }
    }

    void add_compile_commands(const std::string& file) {
        std::vector<compile_entry> entries;
        read_compile_commands(file, &entries, &list.problems);
        for (auto& e : entries) {
            // An absolute "file" is normalised as a joined relative one is,
            // so that one file shows under one name.
            std::string where = fs::path(path_from(e.directory, e.file)).lexically_normal().string();
            struct stat st;
            if (::stat(e.directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
                missing(where, "its directory does not exist");
            } else if (::stat(where.c_str(), &st) != 0) {
                missing(where, std::strerror(errno));
            } else if (!S_ISREG(st.st_mode)) {
                missing(where, "not a regular file");
            } else if (::access(where.c_str(), R_OK) != 0) {
                missing(where, std::strerror(errno));
            } else {
                add({where, e.directory, e.flags});
            }
        }
    }
};

}  // namespace

std::string path_from(const std::string& dir, const std::string& name) {
    if (dir.empty() || name.empty() || name[0] == '/') return name;
    return (fs::path(dir) / name).lexically_normal().string();
}

std::string shown_path(const std::string& name) {
    // Worked out once, at the first call. The closing slash keeps "/work" from matching
    // "/work2/a.c"; when the directory cannot be read, names are shown unchanged.
    static const std::string here = [] {
        std::error_code ec;
        std::string d = fs::current_path(ec).string();
        return ec ? std::string() : d + "/";
    }();
    if (here.size() > 1 && name.size() > here.size() && name.compare(0, here.size(), here) == 0)
        return name.substr(here.size());
    return name;
}

unit_list collect_units(const command_options& opts) {
    collector c;
    for (auto& in : opts.inputs) {
        if (in.compile_commands)
            c.add_compile_commands(in.name);
        else
            c.add_input(in.name, 0, in.plain);
    }
    return std::move(c.list);
}

}  // namespace nerak
