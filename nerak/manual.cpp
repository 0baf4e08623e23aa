// nerak's manual (see common/manual.h): printed by --help and written as
// nerak(1) by the build.
#include "nerak/manual.h"

namespace nerak {

namespace {

using nerak_manual::entry;
using nerak_manual::section;

// The row of two nulls ends the table: sections holds a bare pointer to it with no count, so a new
// row has to go above that one. Neighbouring string literals are joined with nothing between them,
// so a description split over two lines needs its own space inside the quotes, as after "-I, "
// below. A comma lost between the two strings of a row would turn them into one.
const entry inputs[] = {
    {"FILE", "a C file (module numbers follow the order given)"},
    {"DIR", "every *.c below DIR, sorted"},
    {"@LISTFILE", "the inputs named in LISTFILE, one a line"},
    {"-p DIR", "the files of DIR/compile_commands.json"},
    {"--compile-commands FILE", "the files of a compile_commands.json, with their directory and -I, "
                                "-D, -U flags"},
    {"--", "every later argument is a file or directory"},
    {nullptr, nullptr},
};

// The defaults here are plain words, so they have to be changed by hand together with the
// behaviour they describe; -T, for example, is added by pass2_args when static_check is set. The
// ids quoted under --disable have the form that message_rules.cpp builds: at least three digits
// for pass1 (P1-189), and the place in pass2's table counted from 1 (P2-6).
const entry options[] = {
    {"-j N, --jobs=N", "N pass1 runs at a time (default: processors)"},
    {"--format=text|gnu|sarif|html", "text: the passes' lines (default); gnu: file:line: kind: message "
                                     "[switch]; sarif: SARIF 2.1.0; html: a report of pages in the "
                                     "directory --output names"},
    {"--output=DIR", "html: the report's directory (index.html, a page per file with findings, a page "
                     "per rule found)"},
    {"--html=DIR", "write the HTML report to DIR too, beside another format"},
    {"--crlf", "text: keep the passes' CR LF line ends"},
    {"--style", "show style findings too (naming, layout, unused code); bug and portability findings are "
                "shown by default, and a switch turned on by name (-wfbr) shows its findings whatever "
                "their class"},
    {"--list-checks", "list every rule: id, switch, class, whether it is on with the options given, and "
                      "what it finds (docs/checks.md has an example and a fix for each)"},
    {"--no-static-check", "leave out pass2's globals and functions that could be static (pass2 -T, on "
                          "by default)"},
    {"--color=auto|always|never", "colour the kind words of the text and gnu formats (auto: when "
                                  "standard output is a terminal, not with NO_COLOR or TERM=dumb)"},
    {"--per-unit", "a finding in a header once for each file that includes it (default: once for the "
                   "program)"},
    {"--source-root=DIR", "sarif: the root the file URIs are relative to (default: the common "
                          "directory of the inputs)"},
    {"--config FILE", "configuration file (default nerak.cfg, searched as the passes search it)"},
    {"--no-pass2", "check the files one by one only"},
    {"--lsp", "be a language server (LSP over standard input and output): the files an editor has open "
              "are checked as they are edited, the workspace's files in the background for pass2"},
    {"--disable=RULE[,RULE...]", "leave out every finding of RULE: a rule id (P1-189, P2-6), a "
                                 "pass1 warning switch (nus), a message name (code_has_no_effect, "
                                 "should_be_static) or *"},
    {"--suppress=RULE:GLOB", "leave out RULE's findings in the files GLOB matches (* and ? within a "
                             "directory, ** across); both also as lines of the configuration file"},
    {"--baseline=OLD.sarif", "report only findings that are not in an earlier SARIF log of nerak "
                             "(matched by rule, file and the text of the source line)"},
    {"--std=STD", "read the files as C89 (c89, c90, ansi, gnu89, gnu90: pass1's -A89, the default) or "
                  "C99 (c99, gnu99 and the later standards: -A99); a compile_commands.json entry's -std= "
                  "does the same for its file, and --std overrides it"},
    {"--no-dos-keywords", "near, far, interrupt and the other DOS compiler words outside C89 are "
                          "ordinary names (pass1's -B), for portable code that uses them as names"},
    {"--version, --help", "the version, this text"},
    {nullptr, nullptr},
};

// The left column holds the pass that receives the options rather than an option, so a whole group
// shares one description. The quotes around "hides a library symbol" are escaped because they
// belong to the printed text. -T is called the default since pass2_args appends it when
// static_check is set and the user's flags do not already contain it.
const entry handed_on[] = {
    {"passed to pass1:", "-I<dir> -D<def> -U<name> -w<switch> -w-<switch> -e<n> -N<name> -S<n><name> "
                         "-F<d><name> -Y -L"},
    {"passed to pass2:", "-u (no usage checks) -W (no \"hides a library symbol\") -T (globals and "
                         "functions that could be static; the default) -l<file> (also read the library "
                         "record file)"},
    {nullptr, nullptr},
};

// The codes are strings, not values taken from constants such as exit_failed, so a code that
// changes there has to be changed here too.
const entry exit_status[] = {
    {"0", "nothing found"},
    {"1", "warnings"},
    {"2", "errors"},
    {"3", "a pass failed, or bad usage"},
    {"130", "interrupted"},
    {nullptr, nullptr},
};

// The sections stand in the order of this array, and the row whose title is null ends it. Each
// section carries either prose in its second field or a table in its third, with null in the
// other. The tables have to be defined above, since their addresses are taken here. The examples
// under CHECKS follow the numbering of the rules: P1-057 is catalogue entry 57, and P2-5 is index
// 4 of pass2's table plus one.
const section sections[] = {
    {"INPUTS", nullptr, inputs, true},
    {"OPTIONS", nullptr, options, true},
    {"PASS OPTIONS", nullptr, handed_on, true},
    {"CHECKS", "Every finding is a rule (P1-057: entry 57 of pass1's catalogue; P2-5: pass2's fifth "
               "message) of a class: bug, portability or style. nerak --list-checks lists them all, "
               "each on or off; of pass1's extended checks nerak turns on those that are precise on "
               "real code (-w-NAME turns one off, -wNAME or -wext the others on); "
               "the gnu format names in brackets the option that turns a finding off. On a terminal a "
               "summary line (errors, warnings, files) ends the run on standard error.",
     nullptr, true},
    {"EXIT STATUS", nullptr, exit_status, true},
    {"FILES", "nerakstd.cfg beside nerak: the bundled configuration, read first, which names the "
              "bundled C headers and library records; nerak.cfg: the user's configuration.",
     nullptr, false},
    {"SEE ALSO", "pass1(1), pass2(1), msgfilter(1)", nullptr, false},
    {nullptr, nullptr, nullptr, false},
};

}  // namespace

// A const object at namespace scope is private to its source file unless an earlier declaration
// says extern. The one in manual.h does, so without that include other files could not link to
// this page. The page only points to sections, which in turn points to the tables above; all of
// them have static storage and so last for the whole run.
const nerak_manual::page nerak_manual_page = {
    "nerak",
    "check a C program: pass1 on every file, then pass2 on the whole",
    "nerak [options] FILE|DIR|@LISTFILE...",
    "nerak checks C source code for errors, portability problems and suspicious constructs without "
    "compiling it. It runs pass1(1) on every file, in parallel, each writing its records into a "
    "private temporary directory, then pass2(1) on the records, and prints the findings as text, "
    "GNU lines or SARIF. The output is the same whatever the number of jobs.",
    sections,
};

}  // namespace nerak
