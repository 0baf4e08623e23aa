// pass1's manual (see common/manual.h): printed on standard error for a bare
// `pass1` or `pass1 --help`, and written as pass1(1) by the build.
#include "pass1/driver/manual.h"

namespace pass1 {

namespace {

using nerak_manual::entry;
using nerak_manual::section;

// These rows describe what read_fixed_arguments demands by position: at least two arguments, the
// first starting with the six characters ~conf~, the second with a digit. The prefix is therefore
// part of the syntax and must stay spelled as that strncmp has it; ~conf~my.cfg gives the name
// my.cfg, taken from argv[1] + 6. The table carries no count, so the row of nulls has to stay
// last.
const entry arguments[] = {
    {"~conf~CONFIG", "the configuration file, a file of option lines read before the command line "
                     "(searched as named, in $HOME, in $NERAK and beside pass1; an empty name or a "
                     "file that is not found means none)"},
    {"MODULE", "the module number, a decimal number, for the record file"},
    {"FILE", "the C source file to check"},
    {nullptr, nullptr},
};

// Text only: pass1_option decides what a letter does, so a change there needs its row here changed
// by hand. Case matters for some letters (-e sets the error limit, -E preprocesses). Only -o and
// -a can take their file from the next argument; -s and -J need it attached. -F reads a single
// digit, so -F2logf means argument 2 of logf, while -S reads all leading digits as an index from 0
// to 12. Configuration lines are limited to config_option_letters, which leaves out the output
// options among others.
const entry options[] = {
    {"-Dname[=value]", "define a macro, as #define name value (value 1 when none is given)"},
    {"-Uname", "undefine a macro"},
    {"-Idir", "search dir for #include files (-I- in the configuration file forgets its own)"},
    {"-Hfile", "read file before the source, as an #include \"file\" in front of its first line (a "
               "compiler's -include); several are read in the order given"},
    {"-w[-]sw", "turn warning switch sw on or off; -wall and -w-all the 30 classic ones; -wext and "
                "-w-ext the extended checks (asc prc idn shc ovf nar fad pow enr fth esw sgn neg rng fmt scn "
                "umc ifu shw sud kra bnd sza stl chx sem ind fti esc c99, off by default); "
                "-wflo and -w-flo the path checks (upt nlp uaf lek obo idx ovv shv dvz cnd dst, off by "
                "default); -wN the warning limit"},
    {"-eN", "stop after N errors (0: no limit; default 15)"},
    {"-E", "preprocess only, the text on standard output"},
    {"-M, -M1", "write the make dependency list only (-M1: with the headers found by an absolute path too)"},
    {"-L", "report errors only; record declarations as library definitions"},
    {"-P, -P$", "write prototypes of the functions defined"},
    {"-R[w][N]", "report metrics of each function (w: only them; N: the threshold)"},
    {"-X", "report memory statistics"},
    {"-Y", "allow register on external declarations"},
    {"-Z", "no line wrapping; diagnostics on standard output"},
    {"-A89, -A99", "read the source as C89 (the default; -wc99 reads C99 constructs and reports "
                   "each) or as C99 (names significant in full)"},
    {"-B", "near, far, interrupt and the other DOS compiler words outside C89 are ordinary names"},
    {"-Nname", "a standard typedef name exempt from the typedef naming checks"},
    {"-Sn name", "entry n of the type-name table of the prototype lines (-S<n><name>)"},
    {"-Fd name", "name is a format function whose format is argument d, or (d 0) a function that "
                 "does not return (-F<d><name>)"},
    {"-o FILE, -a FILE", "diagnostics to FILE, created or appended to"},
    {"-swFILE, -saFILE", "the intermediate symbol records for pass2, created or appended to"},
    {"-JFILE", "also append each finding to FILE as a line of JSON, for a front end (the text is "
               "unchanged)"},
    {nullptr, nullptr},
};

// The codes are literals at the places that end the run, such as process_exit(170) in
// pass1_out_of_memory, so editing a row changes the text alone.
const entry exit_status[] = {
    {"0", "no errors"},
    {"1", "a fatal error, or a file that cannot be opened"},
    {"12", "errors were found"},
    {"166", "an internal error"},
    {"167", "the error limit was reached"},
    {"168", "the warning limit was reached"},
    {"169", "bad usage"},
    {"170", "out of memory"},
    {"255", "interrupted"},
    {nullptr, nullptr},
};

// Joins the tables above, which must be defined first. A section may have an introduction, entries
// or both, with nullptr for the part it lacks; the all-null row ends the list.
const section sections[] = {
    {"ARGUMENTS", nullptr, arguments, true},
    {"OPTIONS", "Options may stand anywhere among the arguments and may begin with '/' as well as '-'.",
     options, true},
    {"EXIT STATUS", nullptr, exit_status, false},
    {"SEE ALSO", "nerak(1), pass2(1), msgfilter(1)", nullptr, false},
    {nullptr, nullptr, nullptr, false},
};

}  // namespace

// The extern declaration in manual.h gives this const object external linkage; without that
// include it would be local to this source. Adjacent literals are joined as they stand, so each
// piece needs its own trailing space, and a lost comma would merge two fields.
const nerak_manual::page pass1_manual = {
    "pass1",
    "check one C source file",
    "pass1 ~conf~CONFIG MODULE FILE [options]",
    "pass1 checks one C source file without compiling it: a full ANSI preprocessor, then a parser "
    "for ANSI C with the DOS compiler keywords, and type, usage, control-flow and printf-format "
    "checks. Each finding is a line naming the file and line. With -s it writes the file's external "
    "symbols into a record file, from which pass2 checks a whole program.\n\n"
    "pass1 is usually run by nerak(1), once per file; run by hand, name the bundled configuration "
    "to check against the bundled C library: pass1 ~conf~nerakstd.cfg 1 file.c",
    sections,
};

}  // namespace pass1
