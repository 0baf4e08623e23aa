// pass2's manual (see common/manual.h): printed on standard error for a bare
// `pass2` or `pass2 --help`, and written as pass2(1) by the build.
#include "pass2/manual.h"

namespace pass2 {

namespace {

using nerak_manual::entry;
using nerak_manual::section;

// The table carries no count, so the row of two nulls marks its end; new rows go above it.
const entry arguments[] = {
    {"~conf~CONFIG", "the configuration file shared with pass1 (its -l lines name library record "
                     "files; searched as named, in $HOME, in $NERAK and beside pass2)"},
    {"RECORDS", "the record file that the pass1 runs of the program wrote (pass1 -s)"},
    {nullptr, nullptr},
};

// Kept in step by hand with option_letters and pass2_option in pass2/options.cpp, which do the
// parsing; a row added here enables nothing. The spellings matter: -l, -o and -a also take their
// file from the next argument, while -p reads only its own. For example, -p$+protos skips the $,
// takes + as all prototypes and leaves protos as the file.
const entry options[] = {
    {"-lFILE", "also read the library record file FILE (-l- in the configuration file forgets its own)"},
    {"-u", "no usage checks"},
    {"-W, -w", "leave out, or keep, \"hides a library symbol\""},
    {"-T", "report globals and functions that could be static"},
    {"-p[$][+|-][FILE]", "collect the prototype lines of the records into FILE (standard output "
                         "when empty): non-static ones, all (+) or static ones (-)"},
    {"-Z", "no line wrapping; diagnostics on standard output"},
    {"-o FILE, -a FILE", "diagnostics to FILE, created or appended to"},
    {"-JFILE", "also append each report to FILE as a line of JSON, for a front end (the text is "
               "unchanged)"},
    {nullptr, nullptr},
};

// These numbers are plain text, not built from the exit_ constants, so a changed constant needs
// its row changed too. Status 1 also covers an output file that turns out to be a record file of
// the run.
const entry exit_status[] = {
    {"0", "the run completed"},
    {"1", "a file could not be opened or written, or memory ran out"},
    {"169", "bad usage"},
    {"255", "interrupted"},
    {nullptr, nullptr},
};

// A section gives either running text or a table of entries and leaves the other null. Adjacent
// literals join with nothing between them, so each piece needs its own trailing space.
const section sections[] = {
    {"ARGUMENTS", nullptr, arguments, true},
    {"OPTIONS", nullptr, options, true},
    {"EXIT STATUS", nullptr, exit_status, false},
    {"NAMES", "A module pass1 read as C89 (the default, and the library record files) carries 32 "
              "characters of a longer name, as the DOS compilers kept them; one read as C99 (-A99) "
              "carries the name in full. A name of exactly 32 characters and a longer one that "
              "begins with it are one global: the first longer name that meets the shorter one joins "
              "it, and the report names it as first read. Two longer names are never one through "
              "what they begin with.",
     nullptr, false},
    {"SEE ALSO", "nerak(1), pass1(1), msgfilter(1)", nullptr, false},
    {nullptr, nullptr, nullptr, false},
};

}  // namespace

// A const at namespace scope is local to its file by default; the extern declaration in
// pass2/manual.h is what lets other files link to this one.
const nerak_manual::page pass2_manual = {
    "pass2",
    "check a C program across its modules",
    "pass2 ~conf~CONFIG RECORDS [options]",
    "pass2 reads the symbol records that pass1 wrote for every module of a program and checks "
    "them together: functions and variables defined twice or never, declarations that disagree "
    "between modules, calls with the wrong number or types of arguments, and return values used "
    "but never given or given but never used.\n\n"
    "pass2 is usually run by nerak(1) after the pass1 runs.",
    sections,
};

}  // namespace pass2
