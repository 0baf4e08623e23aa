// nerak's command line: its own options, the options it hands to pass1 and
// pass2, and the inputs (files, directories, @listfiles, compile_commands).
#pragma once
#include <string>
#include <vector>

namespace nerak {

enum class output_format { text, gnu, sarif, html };
enum class colour_mode { automatic, always, never };

// An input in command-line order: a file, directory or @listfile, or a
// compile_commands.json file.
struct input_arg {
    bool compile_commands;
    std::string name;
    bool plain = false;  // after "--": a name, never a @listfile
};

struct command_options {
    int jobs = 0;                              // 0: one per processor
    output_format format = output_format::text;
    bool crlf = false;                         // text: keep the passes' CR LF
    bool no_pass2 = false;
    bool per_unit = false;                     // a header's finding once per unit, not once per program
    std::string source_root;                   // SARIF's project root; empty: the inputs' common directory
    std::string config = "nerak.cfg";          // found as the passes find it
    bool config_given = false;
    std::vector<std::string> pass1_flags;      // -I -D -U -w -e -N -S -F -Y -L -B -A
    std::vector<std::string> pass2_flags;      // -u -W
    std::vector<input_arg> inputs;
    bool style = false;                        // --style: style findings too
    bool static_check = true;                  // pass2 -T, off with --no-static-check
    bool list_checks = false;                  // --list-checks
    bool lsp = false;                          // --lsp: the language server
    colour_mode colour = colour_mode::automatic;
    // Findings left out: --disable=RULE[,RULE...], --suppress=RULE:GLOB
    // (each as given, in order), --baseline=OLD.sarif.
    std::vector<std::string> disable, suppress;
    std::string baseline;
    // The HTML report's directory: --output with --format=html, or --html
    // beside another format; empty: none.
    std::string html_dir;
};

// Reads argv; --help and --version print and end the run with 0, a usage
// error is reported and ends it with exit_failed.
command_options parse_command_line(int argc, char** argv);

}  // namespace nerak
