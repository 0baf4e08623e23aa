// The option handler of pass1: one call per option, from the command line
// (through scan_options) or from a line of the configuration file.  It writes
// the run settings and returns how many arguments it consumed.
#include "pass1/driver/options.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstring>

#include "common/char_classes.h"
#include "common/handle_io.h"
#include "common/heap.h"
#include "common/paths.h"
#include "common/pools.h"
#include "common/process_exit.h"
#include "pass1/decl/typedef_names.h"
#include "pass1/expr/special_functions.h"
#include "pass1/preproc/lexer_tables.h"
#include "pass1/preproc/macros.h"
#include "pass1/preproc/source_input.h"
#include "pass1/report/diagnostics.h"
#include "pass1/report/finding_channel.h"
#include "pass1/report/option_values.h"
#include "pass1/report/output_handles.h"
#include "pass1/report/settings.h"
#include "pass1/report/suppressions.h"

namespace pass1 {

const char pass1_option_letters[] = "-ZYIiDdUuWwEeDdNnRrMmSoasLXPFfBJHA";
const char config_option_letters[] = "YIiDdUuWwNnRrSeFfBA";
option_reading_state opts;

namespace {

char no_argument[] = "";  // argument 1 once read, so that the option scan skips it

// A copy of an option text that outlives the argument (configuration lines
// are read into one reused buffer).
const char* saved_copy(const char* text) {
    size_t n = std::strlen(text);
    // The string pool works in blocks of 2048 bytes, so 2047 characters and the terminator are the
    // most that fit; longer texts get a heap block of their own.
    if (n < 2048) return string_save(text);
    char* copy = static_cast<char*>(heap_alloc(static_cast<uint32_t>(n + 1)));
    std::memcpy(copy, text, n + 1);
    return copy;
}

[[noreturn]] void cannot_create(const char* prog, const char* name) {
    hprintf(2, "%s: can't create temp file'%s '\r\n", prog, name);
    process_exit(1);
}

// Opened without O_TRUNC: settle_outputs empties the file once it is known
// not to be the source.
int open_output(const char* name, bool append, const char* prog) {
    int flags = O_WRONLY | O_CREAT | (append ? O_APPEND : 0);
    int fd = dos_open(name, flags, 0666);
    if (fd < 0) cannot_create(prog, name);
    opts.pending.push_back({fd, !append, false, name});
    return fd;
}

// A file still waiting for settle_outputs stays open until then.
void close_if_file(int16_t handle) {
    if (handle <= 2) return;
    for (pending_output& p : opts.pending)
        if (p.fd == handle) {
            p.replaced = true;
            return;
        }
    flush_writes();
    close(handle);
}

// O_TRUNC's effect, which leaves a device or a pipe alone.
void empty_file(int fd) {
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ftruncate(fd, 0) != 0) end_after_write_error(fd);
}

bool same_regular_file(int a, int b) {
    struct stat sa, sb;
    return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && S_ISREG(sa.st_mode) && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

void include_option(char* arg) {
    if (arg[2] == '-') {
        // From the configuration file this empties the list being collected,
        // which becomes config_include_dirs once the file is read.
        if (opts.reading_config) src.include_dirs = nullptr;
        else src.config_include_dirs = nullptr;
        return;
    }
    if (arg[2]) add_name(&src.include_dirs, arg + 2);
}

void type_name_option(const char* text, const char* prog) {
    uint16_t index = 0;
    while (is_digit(*text)) index = static_cast<uint16_t>(index * 10 + (*text++ - '0'));
    // A number without a name is ignored before the range check, so "-S99" does nothing while
    // "-S99x" ends the run. Without digits the index is 0.
    if (!*text) return;
    if (index > 12) {
        hprintf(2, "%s: -S takes 0 to 12 only", prog);
        process_exit(1);
    }
    settings.type_names[index] = saved_copy(text);
}

// -A89 (C89, the default) or -A99 (C99; the later standards are read as
// C99 too, their own constructs skipped).
void dialect_option(const char* text, const char* prog) {
    if (std::strcmp(text, "89") == 0) settings.c99_input = 0;
    else if (std::strcmp(text, "99") == 0) settings.c99_input = 1;
    else {
        hprintf(2, "%s: -A takes 89 or 99 only\r\n", prog);
        process_exit(169);
    }
}

// "-Rw15" sets report mode 1 and a threshold of 15000.0. A missing or zero number keeps the
// threshold but still turns metrics on.
void metrics_option(const char* text) {
    settings.metrics_on = 1;
    if (*text == 'w') {
        settings.report_mode = 1;
        text++;
    }
    if (is_digit(*text)) {
        int16_t n = decimal_value(text);
        if (n > 0) settings.metrics_threshold = n * 1000.0;
    }
}

}  // namespace

int pass1_option(int remaining, char** arg, char letter, const char* prog) {
    char* text = arg[0];
    char* rest = text + 2;
    switch (letter) {
    case 'D': case 'd':
        if (*rest) define_option(rest);
        return 1;
    case 'U': case 'u':
        if (*rest) undefine_option(rest);
        return 1;
    case 'I': case 'i':
        include_option(text);
        return 1;
    case 'N': case 'n':
        if (*rest) add_standard_typedef(saved_copy(rest));
        return 1;
    case 'S':
        type_name_option(rest, prog);
        return 1;
    case 'F': case 'f':
        if (is_digit(rest[0]) && rest[1]) add_special_function(rest[0] - '0', saved_copy(rest + 1));
        return 1;
    case 'W': case 'w':
        warning_option(rest, prog);
        return 1;
    case 'e':
        if (is_digit(*rest)) settings.error_limit = decimal_value(rest);
        return 1;
    case 'E':
        settings.preprocess_handle = 1;
        return 1;
    case 'M': case 'm':
        settings.make_deps = rest[0] == '1' ? 2 : 1;
        return 1;
    case 'L':
        settings.report_mode = 2;
        return 1;
    case 'P':
        settings.proto_mode = 1;
        settings.report_mode = 1;
        settings.proto_dollar = rest[0] == '$';
        return 1;
    case 'R': case 'r':
        metrics_option(rest);
        return 1;
    case 'X':
        settings.memory_report = 1;
        return 1;
    case 'Y':
        settings.extern_register = 1;
        return 1;
    case 'Z':
        settings.no_wrap = 1;
        return 1;
    case 'A':
        dialect_option(rest, prog);
        return 1;
    case 'B':
        forget_dos_keywords();
        return 1;
    case 'H':
        // -H<file>: the file is read first, as an #include "file" in front
        // of the source's first line would read it (a compiler's -include).
        if (*rest) add_name(&src.forced_includes, rest);
        return 1;
    case 'o': case 'a': {
        int used = 1;
        const char* name = rest;
        if (!*name) {
            if (remaining < 2 || !arg[1]) process_exit(169);
            name = arg[1];
            used = 2;
        }
        // Diagnostics go there once the output handles are chosen: one that
        // an option raises goes to standard error, never into a file that
        // may still be the source.
        close_if_file(outputs.opened_file);
        outputs.opened_file = static_cast<int16_t>(open_output(name, letter == 'a', prog));
        return used;
    }
    case 'J': {
        // The finding channel, appended to; a later -J takes its place.
        if (!*rest) process_exit(169);
        if (channel_open()) close_if_file(int16_t(channel_handle()));
        channel_use(open_output(rest, true, prog));
        // In-source suppressions are honoured only for the channel.
        start_suppression_recording();
        return 1;
    }
    case 's': {
        const char* name = std::strlen(text) >= 3 ? text + 3 : "";
        close_if_file(outputs.records);
        outputs.records = static_cast<int16_t>(open_output(name, text[2] != 'w', prog));
        return 1;
    }
    default:  // '-' and anything else in the letter set
        process_exit(169);
    }
}

bool read_fixed_arguments(int argc, char** argv) {
    if (argc < 3 || std::strncmp(argv[1], "~conf~", 6) != 0 || !is_digit(argv[2][0])) return false;
    // Points into argv without a copy, so the argument text must outlive the reading of the
    // configuration file.
    settings.config_file_name = argv[1] + 6;
    // The entry is emptied, not removed, because run_pass1 still counts it when it expects exactly
    // 4 arguments after the scan.
    argv[1] = no_argument;
    settings.module_number = decimal_value(argv[2]);
    return true;
}

void settle_outputs(int source_handle, const char* source) {
    if (source_handle >= 0)
        for (const pending_output& p : opts.pending)
            if (same_regular_file(p.fd, source_handle)) {
                hprintf(2, "Nerak: output file '%s' is the source file '%s'; left unchanged\r\n", p.name.c_str(),
                        source);
                process_exit(1);
            }
    for (const pending_output& p : opts.pending) {
        if (p.replaced) close(p.fd);
        else if (p.truncate) empty_file(p.fd);
    }
    opts.pending.clear();
}

// A run that ended before settle_outputs leaves the replaced files open;
// the current ones are closed with the output handles.
void reset_options() {
    for (const pending_output& p : opts.pending)
        if (p.replaced) close(p.fd);
    opts = option_reading_state{};
}

}  // namespace pass1
