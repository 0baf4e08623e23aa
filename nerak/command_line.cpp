// nerak's command line.  Long options are nerak's own; the single letters
// are those of pass1 (-I -D -U -w -e -N -S -F -Y -L) and pass2 (-u -W), which
// are checked here once rather than failing in every pass run.  Everything
// else is an input: a file, a directory, or @listfile.  After "--" every
// argument is a file or directory, so that "-x.c" and "@x.c" can be given.
#include "nerak/command_line.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string_view>

#include "nerak/message_rules.h"
#include "common/process_exit.h"
#include "nerak/dialects.h"
#include "nerak/exit_status.h"
#include "nerak/manual.h"
#include "nerak/version.h"

namespace nerak {

namespace {


// One write may take only part of the text, so the loop goes on from done. A result of 0 or below
// ends the process with exit_failed.
void write_stdout(const char* text) {
    size_t n = std::strlen(text), done = 0;
    while (done < n) {
        ssize_t w = ::write(1, text + done, n - done);
        if (w <= 0) process_exit(exit_failed);
        done += size_t(w);
    }
}

// Being noreturn, it lets the value parsers below end in a call to it without returning anything.
[[noreturn]] void usage_error(const std::string& text) {
    fail("%s (see nerak --help)", text.c_str());
}

int job_count(const std::string& text) {
    // The limit of six digits keeps std::stoi within int, the largest value being 999999. Signs
    // and blanks are refused too, so "-1" fails here, while "0" passes and is stopped by the range
    // check.
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
        usage_error("-j takes a number of jobs, not '" + text + "'");
    int n = std::stoi(text);
    if (n < 1) usage_error("-j takes a number of jobs from 1 up");
    return n;
}

output_format format_named(const std::string& name) {
    if (name == "text") return output_format::text;
    if (name == "gnu") return output_format::gnu;
    if (name == "sarif") return output_format::sarif;
    if (name == "html") return output_format::html;
    usage_error("unknown format '" + name + "'; the formats are text, gnu, sarif and html");
}

colour_mode colour_named(const std::string& name) {
    if (name == "auto") return colour_mode::automatic;
    if (name == "always") return colour_mode::always;
    if (name == "never") return colour_mode::never;
    usage_error("--color takes auto, always or never, not '" + name + "'");
}

// Reads the value of an option that takes one: attached (-jN, --jobs=N) or
// the next argument.
struct arg_cursor {
    int argc;
    char** argv;
    // Index of the argument being looked at, shared with the loop in parse_command_line; it starts
    // past the program name.
    int i = 1;
    std::string value_of(const std::string& option, std::string_view attached) {
        if (!attached.empty()) return std::string(attached);
        if (i + 1 >= argc) usage_error(option + " needs a value");
        // Moves i onto the value, so the caller's loop steps over it. The next argument is taken
        // whatever it looks like: in "-I -u" the "-u" is the value of -I and not an option.
        return argv[++i];
    }
};

// substr cuts at the end of s, so an s shorter than prefix compares unequal and nothing is read
// out of range.
bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// A long option, with its value attached after '=' or following; false when
// arg is not this option.
bool long_option(arg_cursor& c, std::string_view arg, std::string_view name, std::string* value) {
    if (arg == name) {
        *value = c.value_of(std::string(name), "");
        return true;
    }
    // Requiring '=' right after the name keeps "--jobsx" from matching "--jobs". In "--jobs=4" the
    // '=' is at index 6 and the value starts at 7. An empty value after '=' is refused here,
    // whereas an empty separate argument is handed on to the caller.
    if (starts_with(arg, name) && arg.size() > name.size() && arg[name.size()] == '=') {
        *value = std::string(arg.substr(name.size() + 1));
        if (value->empty()) usage_error(std::string(name) + " needs a value");
        return true;
    }
    return false;
}

// Ends the process with a usage error when the argument is bad. It needs at least two characters
// in arg, which the size test in parse_command_line ensures. N and F pass with no check of what
// follows them.
void check_pass1_letter(const std::string& arg) {
    char letter = arg[1];
    std::string rest = arg.substr(2);
    if (letter == 'w' && !known_warning_option(rest))
        usage_error("unknown warning switch in '" + arg + "'");
    if (letter == 'e' && (rest.empty() || rest.find_first_not_of("0123456789") != std::string::npos))
        usage_error("-e takes the error limit, a number");
    if (letter == 'S') {
        // Only the leading digits are checked; whatever follows them is passed on. "-S12" is
        // accepted and "-S13" refused. More than three digits are refused before std::stoi sees
        // them, and a bare "-S" is allowed without converting the empty string.
        size_t digits = rest.find_first_not_of("0123456789");
        std::string index = rest.substr(0, digits);
        if (index.size() > 3 || (!index.empty() && std::stoi(index) > 12))
            usage_error("-S takes 0 to 12 only");
    }
    if ((letter == 'Y' || letter == 'L') && !rest.empty()) usage_error("unknown option '" + arg + "'");
}

}  // namespace

// Takes the arguments from left to right and ends the process at the first bad one, so a result is
// returned only for a valid command line. For options holding one value the last one given wins;
// inputs, flags, --disable and --suppress add up in the order given.
command_options parse_command_line(int argc, char** argv) {
    command_options opts;
    arg_cursor c{argc, argv};
    bool inputs_only = false, output_given = false;
    for (; c.i < argc; c.i++) {
        std::string arg = argv[c.i];
        std::string value;
        if (inputs_only) {
            // The third member sets inputs given after "--" apart from the others, since a leading
            // '@' there belongs to a file name.
            opts.inputs.push_back({false, arg, true});
        } else if (arg.size() < 2 || arg[0] != '-') {
            // A lone "-" and an empty argument also land here as inputs. Every later branch can
            // therefore rely on arg[1] being there.
            opts.inputs.push_back({false, arg});
        } else if (arg == "--") {
            inputs_only = true;
        } else if (arg == "--help") {
            // Acts at once: arguments after --help are never looked at, but a bad one before it
            // has already ended the run.
            write_stdout(nerak_manual::usage_text(nerak_manual_page).c_str());
            process_exit(exit_clean);
        } else if (arg == "--version") {
            write_stdout((std::string("nerak ") + nerak_version + "\n").c_str());
            process_exit(exit_clean);
        } else if (arg == "--no-pass2") {
            opts.no_pass2 = true;
        } else if (arg == "--no-dos-keywords") {
            opts.pass1_flags.push_back("-B");
        } else if (arg == "--style") {
            opts.style = true;
        } else if (arg == "--no-static-check") {
            opts.static_check = false;
        } else if (arg == "--list-checks") {
            opts.list_checks = true;
        } else if (arg == "--lsp") {
            opts.lsp = true;
        } else if (long_option(c, arg, "--color", &value)) {
            opts.colour = colour_named(value);
        } else if (arg == "--crlf") {
            opts.crlf = true;
        } else if (arg == "--per-unit") {
            opts.per_unit = true;
        } else if (long_option(c, arg, "--source-root", &value)) {
            opts.source_root = value;
        } else if (long_option(c, arg, "--jobs", &value)) {
            opts.jobs = job_count(value);
        } else if (long_option(c, arg, "--format", &value)) {
            opts.format = format_named(value);
        } else if (long_option(c, arg, "--output", &value) || long_option(c, arg, "--html", &value)) {
            opts.html_dir = value;
            // Both options set html_dir, so the spelling is remembered for the check after the
            // loop. Comparing eight characters matches "--output" and "--output=out" but not
            // "--html=out", and the |= keeps the mark when --html follows.
            output_given |= arg.compare(0, 8, "--output") == 0;
        } else if (long_option(c, arg, "--config", &value)) {
            opts.config = value;
            opts.config_given = true;
        } else if (long_option(c, arg, "--disable", &value)) {
            opts.disable.push_back(value);
        } else if (long_option(c, arg, "--suppress", &value)) {
            opts.suppress.push_back(value);
        } else if (long_option(c, arg, "--baseline", &value)) {
            opts.baseline = value;
        } else if (long_option(c, arg, "--std", &value)) {
            // An empty flag means the name is not a known dialect.
            std::string flag = dialect_flag(value);
            if (flag.empty()) usage_error("--std takes a C standard (c89, c99, gnu99, c11, ...), not '" + value + "'");
            opts.pass1_flags.push_back(flag);
        } else if (long_option(c, arg, "--compile-commands", &value)) {
            opts.inputs.push_back({true, value});
        } else if (starts_with(arg, "--")) {
            // Has to stay below all the long options. Switches compared whole end here when given
            // a value, as in "--crlf=1".
            usage_error("unknown option '" + arg + "'");
        } else if (arg[1] == 'j') {
            opts.jobs = job_count(c.value_of("-j", std::string_view(arg).substr(2)));
        } else if (arg[1] == 'p') {
            std::string dir = c.value_of("-p", std::string_view(arg).substr(2));
            // The value is a directory, unlike that of --compile-commands, which names the file
            // itself; both give the same sort of input.
            opts.inputs.push_back({true, dir + "/compile_commands.json"});
        } else if (arg[1] == 'I' || arg[1] == 'D' || arg[1] == 'U') {
            std::string name(1, arg[1]);
            // The letter and its value are joined again, so "-I inc" and "-Iinc" both reach pass1
            // as the single argument "-Iinc".
            opts.pass1_flags.push_back("-" + name + c.value_of("-" + name, std::string_view(arg).substr(2)));
        } else if (std::strchr("weNSFYL", arg[1])) {
            // These letters take their value attached only: "-e 5" is refused because nothing
            // follows the e.
            check_pass1_letter(arg);
            opts.pass1_flags.push_back(arg);
        } else if (arg == "-u" || arg == "-W" || arg == "-T") {
            // Compared whole, so "-ux" is not taken for -u and ends as an unknown option.
            opts.pass2_flags.push_back(arg);
        } else if (arg[1] == 'l') {
            opts.pass2_flags.push_back("-l" + c.value_of("-l", std::string_view(arg).substr(2)));
        } else {
            usage_error("unknown option '" + arg + "'");
        }
    }
    // Checked after the loop because the options may come in any order. A directory given with
    // --html satisfies it as well as one given with --output.
    if (opts.format == output_format::html && opts.html_dir.empty())
        usage_error("--format=html needs --output=DIR, the report's directory");
    if (output_given && opts.format != output_format::html)
        usage_error("--output names the directory of --format=html; beside another format, --html=DIR writes "
                    "the report");
    return opts;
}

}  // namespace nerak
