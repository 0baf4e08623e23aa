// pass2's options and configuration file.
//
// The configuration file is the one pass1 reads too; pass2 takes only its
// -l lines (library record files, and directories where the libraries named
// on the command line are searched) and the -wlib / -w-lib lines.  The
// command line is read after it, so it wins.
#include "pass2/options.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "common/config_location.h"
#include "common/handle_io.h"
#include "common/heap.h"
#include "common/options.h"
#include "common/paths.h"
#include "pass2/output.h"
#include "pass2/record_files.h"
#include "pass2/run.h"
#include "pass2/settings.h"
#include "pass2/text_lines.h"

namespace pass2 {

const char option_letters[] = "-ZuPploaWwT";

namespace {

constexpr uint32_t config_line_chars = 127;
bool reading_config;

[[noreturn]] void cannot_create(const char* prog, const char* name) {
    out_flush();
    hprintf(2, "%s: can't create file '%s'\r\n", prog, name);
    pass2_exit(exit_failure);
}

int create_file(const char* name, bool append) {
    int flags = O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC);
    return dos_open(name, flags, 0666);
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

// Opens the configuration and gives the path it was found by.
int open_config(const char* name, std::string* found) {
    int handle = open_input(name);
    *found = name;
    for (const char* variable : {"NERAK", "HOME"}) {
        if (handle >= 0) break;
        const char* dir = std::getenv(variable);
        if (!dir) continue;
        *found = merge_path(dir, name, "");
        handle = open_input(found->c_str());
    }
    if (handle < 0) {
        *found = config_beside_program(name);
        if (!found->empty()) handle = open_input(found->c_str());
    }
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

}  // namespace pass2
