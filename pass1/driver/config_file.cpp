// The configuration file: a text file of option lines shared with pass2.  It
// is searched as named, then in the directory of $HOME, then in that of
// $NERAK, then beside pass1 itself.  A relocatable configuration (see
// common/config_location.h) names its include directories relative to
// itself.  A line is used when it starts with '-' and a letter that pass1
// accepts from a file; a '#' after white space starts a comment.  The byte
// 0x1A ends the file.
#include "pass1/driver/config_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "common/config_location.h"
#include "common/handle_io.h"
#include "common/paths.h"
#include "common/process_exit.h"
#include "pass1/driver/options.h"

namespace pass1 {

namespace {

constexpr char dos_end_of_file = 0x1A;

// Far more than any set of option lines; a device or a huge file named by
// mistake is refused rather than read for ever.
constexpr unsigned long config_limit = 4ul << 20;

// The file found, checked, and the path it was found by: a FIFO is opened
// without waiting for a writer and then refused with the rest that is no
// regular file.
int open_config(const char* name, std::string* found) {
    std::string path = name;
    int fd = dos_open(name, O_RDONLY | O_NONBLOCK);
    for (const char* var : {"HOME", "NERAK"}) {
        if (fd >= 0) break;
        const char* dir = std::getenv(var);
        if (!dir) continue;
        path = merge_path(dir, name, nullptr);
        fd = dos_open(path.c_str(), O_RDONLY | O_NONBLOCK);
    }
    if (fd < 0) {
        path = config_beside_program(name);
        if (!path.empty()) fd = dos_open(path.c_str(), O_RDONLY | O_NONBLOCK);
    }
    if (fd < 0) return fd;
    if (const char* problem = bounded_file_problem(fd, config_limit)) {
        close(fd);
        hprintf(2, "Nerak: configuration file '%s' %s\r\n", path.c_str(), problem);
        process_exit(1);
    }
    *found = path;
    return fd;
}

// Cuts the line end (CR LF or LF) and a comment that a blank or tab introduces.
void trim_config_line(char* line) {
    size_t n = std::strlen(line);
    if (n && line[n - 1] == '\n') line[--n] = 0;
    if (n && line[n - 1] == '\r') line[--n] = 0;
    char* hash = std::strchr(line, '#');
    if (hash && hash > line && (hash[-1] == ' ' || hash[-1] == '\t')) {
        while (hash > line && (hash[-1] == ' ' || hash[-1] == '\t')) hash--;
        *hash = 0;
    }
}

}  // namespace

void read_config_file(const char* name) {
    std::string path;
    int fd = open_config(name, &path);
    if (fd < 0) return;
    bool relocatable = false;
    static line_reader state;
    state.count = 0;
    char line[128];
    opts.reading_config = true;
    bool at_end = false;
    while (!at_end && read_handle_line(line, sizeof line, fd, &state)) {
        // The file is DOS text: the byte 0x1A ends it, as it ends pass2's
        // reading of the same file.
        if (char* eof = std::strchr(line, dos_end_of_file)) {
            *eof = 0;
            at_end = true;
        }
        if (is_relocatable_marker(line)) relocatable = true;
        if (line[0] != '-' || !line[1] || !std::strchr(config_option_letters, line[1])) continue;
        trim_config_line(line);
        // An include directory of a relocatable configuration is relative
        // to the configuration's own directory.
        std::string moved;
        char* arg = line;
        if (relocatable && (line[1] == 'I' || line[1] == 'i') && line[2] && line[2] != '-') {
            moved = std::string(line, 2) + relocate_config_path(path, line + 2);
            arg = moved.data();
        }
        char* args[2] = {arg, nullptr};
        pass1_option(1, args, arg[1], "Nerak");
    }
    opts.reading_config = false;
    close(fd);
}

}  // namespace pass1
