// pass2's options and configuration file.
//
// The configuration file is the one pass1 reads too; pass2 takes only its
// -l lines (library record files, and directories where the libraries named
// on the command line are searched) and the -wlib / -w-lib lines.  The
// command line is read after it, so it wins.
#include "pass2/options.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "common/config_location.h"
#include "common/handle_io.h"
#include "common/heap.h"
#include "common/options.h"
#include "common/paths.h"
#include "pass2/finding_channel.h"
#include "pass2/output.h"
#include "pass2/record_files.h"
#include "pass2/run.h"
#include "pass2/settings.h"
#include "pass2/text_lines.h"

namespace pass2 {

const char option_letters[] = "-ZuPploaWwTJ";

namespace {

constexpr uint32_t config_line_chars = 127;
bool reading_config;

[[noreturn]] void cannot_create(const char* prog, const char* name) {
    out_flush();
    hprintf(2, "%s: can't create file '%s'\r\n", prog, name);
    pass2_exit(exit_failure);
}

// Never truncated here: settle_outputs empties an -o or -p file once the
// record file is known to be another file.
int create_file(const char* name, bool append) {
    int flags = O_WRONLY | O_CREAT | (append ? O_APPEND : 0);
    return dos_open(name, flags, 0666);
}

bool same_regular_file(int a, int b) {
    struct stat sa, sb;
    return a >= 0 && b >= 0 && fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && S_ISREG(sa.st_mode) &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// O_TRUNC's effect, which leaves a device or a pipe alone.
void empty_file(int fd) {
    struct stat st;
    if (fd > 2 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ftruncate(fd, 0) != 0) {
        report_write_error(fd);
        pass2_exit(exit_failure);
    }
}

// -l<name>, -l <name>, -l- (forget the configuration's libraries).
int library_option(int remaining, char** arg) {
    const char* name = arg[0] + 2;
    int used = 1;
    if (*name == '\0') {
        if (remaining < 2) return 1;
        name = arg[1];
        used = 2;
    } else if (*name == '-') {
        clear_names(&lib_files);
        return 1;
    }
    add_name(reading_config ? &lib_files : &lib_names, name);
    return used;
}

// -o<file>, -a<file> or the file as the next argument.
int diagnostics_option(int remaining, char** arg, char letter, const char* prog) {
    const char* name = arg[0] + 2;
    int used = 1;
    if (*name == '\0') {
        if (remaining < 2) pass2_exit(exit_usage);
        name = arg[1];
        used = 2;
    }
    int handle = create_file(name, letter == 'a');
    if (handle < 0) cannot_create(prog, name);
    if (diag_file > 2) hclose(diag_file);  // a later -o/-a replaces it
    diag_file = handle;
    diag_file_name = name;
    diag_file_truncate = letter == 'o';
    return used;
}

// -p[$][+|-][<file>]
void proto_option(const char* text) {
    if (*text == '$') text++;
    proto_select = proto_non_static;
    if (*text == '+') {
        proto_select = proto_all;
        text++;
    } else if (*text == '-') {
        proto_select = proto_static_only;
        text++;
    }
    proto_file = text;
}

bool starts_with(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// A '#' right after a blank or tab starts a comment, which goes with the
// white space before it.
void cut_comment(char* text) {
    char* hash = std::strchr(text, '#');
    if (!hash || hash == text || (hash[-1] != ' ' && hash[-1] != '\t')) return;
    while (hash > text && (hash[-1] == ' ' || hash[-1] == '\t')) hash--;
    *hash = '\0';
}

// One line of the configuration at config_path; a library of a relocatable
// configuration is named relative to the configuration's own directory.
void config_line(char* text, const std::string& config_path, bool relocatable) {
    if (text[0] != '-' || text[1] == '\0' || !std::strchr("lwW", text[1])) return;
    cut_comment(text);
    if (text[1] == 'l') {
        std::string moved;
        if (relocatable && text[2] && text[2] != '-') {
            moved = "-l" + relocate_config_path(config_path, text + 2);
            text = moved.data();
        }
        char* args[2] = {text, nullptr};
        pass2_option(1, args, 'l', "pass2");
    } else if (starts_with(text + 1, "wlib")) {
        hide_warning_off = 0;
    } else if (starts_with(text + 1, "w-lib")) {
        hide_warning_off = 1;
    }
}

// Far more than any set of option lines; a device or a huge file named by
// mistake is refused rather than read for ever.
constexpr unsigned long config_limit = 4ul << 20;

// The file found, checked, and the path it was found by: a FIFO is opened
// without waiting for a writer and then refused with the rest that is no
// regular file.
int open_config(const char* name, std::string* found) {
    std::string path = name;
    int handle = dos_open(name, O_RDONLY | O_NONBLOCK);
    for (const char* variable : {"NERAK", "HOME"}) {
        if (handle >= 0) break;
        const char* dir = std::getenv(variable);
        if (!dir) continue;
        path = merge_path(dir, name, "");
        handle = dos_open(path.c_str(), O_RDONLY | O_NONBLOCK);
    }
    if (handle < 0) {
        path = config_beside_program(name);
        if (!path.empty()) handle = dos_open(path.c_str(), O_RDONLY | O_NONBLOCK);
    }
    if (handle < 0) return handle;
    if (const char* problem = bounded_file_problem(handle, config_limit)) {
        close(handle);
        hprintf(2, "configuration file '%s' %s\r\n", path.c_str(), problem);
        pass2_exit(exit_failure);
    }
    *found = path;
    return handle;
}

}  // namespace

int pass2_option(int remaining, char** arg, char letter, const char* prog) {
    switch (letter) {
    case 'Z': no_wrap = 1; return 1;
    case 'u': usage_checks_off = 1; return 1;
    case 'P':
    case 'p': proto_option(arg[0] + 2); return 1;
    case 'l': return library_option(remaining, arg);
    case 'o':
    case 'a': return diagnostics_option(remaining, arg, letter, prog);
    case 'W': hide_warning_off = 1; return 1;
    case 'w': hide_warning_off = 0; return 1;
    case 'T': static_check_on = 1; return 1;
    case 'J': channel_option(arg[0] + 2, prog); return 1;
    default: pass2_exit(exit_usage);
    }
}

void read_config_file(const char* name) {
    std::string path;
    int handle = open_config(name, &path);
    if (handle < 0) return;
    bool relocatable = false;
    input_handle = handle;
    text_reader reader;
    reader_open(&reader, handle);
    text_line line{};
    reading_config = true;
    while (read_text_line(&reader, &line)) {
        if (line.length > config_line_chars) line.text[config_line_chars] = '\0';
        if (is_relocatable_marker(line.text)) relocatable = true;
        config_line(line.text, path, relocatable);
    }
    reading_config = false;
    heap_free_if(line.text);
    close(handle);
    input_handle = -1;
}

void open_proto_stream() {
    if (!proto_file) return;
    if (*proto_file == '\0') {
        proto_stream = 1;
        return;
    }
    proto_stream = create_file(proto_file, false);
    if (proto_stream < 0) cannot_create(program_name, proto_file);
}

void settle_outputs(int input, const char* name) {
    const struct {
        int handle;
        const char* name;
    } outputs[] = {{diag_file, diag_file_name}, {proto_stream, proto_file}};
    for (auto& out : outputs)
        if (same_regular_file(out.handle, input)) {
            out_flush();
            hprintf(2, "output file '%s' is the record file '%s'; left unchanged\r\n", out.name, name);
            pass2_exit(exit_failure);
        }
    if (diag_file_truncate) empty_file(diag_file);
    if (proto_stream != diag_file) empty_file(proto_stream);
}

void refuse_output_library(int input, const char* name) {
    if (!same_regular_file(diag_file, input) && !same_regular_file(proto_stream, input)) return;
    out_flush();
    hprintf(2, "library record file '%s' is an output file of this run\r\n", name);
    pass2_exit(exit_failure);
}

}  // namespace pass2
