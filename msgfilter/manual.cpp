// msgfilter's manual (see common/manual.h): printed for `msgfilter --help`
// and written as msgfilter(1) by the build.
#include "msgfilter/manual.h"

namespace {

using nerak_manual::entry;
using nerak_manual::section;

// The null row ends the table, so new statuses go before it. Status 3 is also what main returns
// when the usage text cannot be written whole.
const entry exit_status[] = {
    {"0", "the input was read to its end"},
    {"3", "the input could not be read or the output not written"},
    {nullptr, nullptr},
};

// A section here has either text or a table of entries, with null for the other.
const section sections[] = {
    {"EXIT STATUS", nullptr, exit_status, false},
    {"SEE ALSO", "nerak(1), pass1(1), pass2(1)", nullptr, false},
    {nullptr, nullptr, nullptr, false},
};

}  // namespace

// One page serves both outputs: main prints it for --help, and make_manpages writes it as
// msgfilter.1.
const nerak_manual::page msgfilter_manual = {
    "msgfilter",
    "turn pass1's and pass2's diagnostics into an IDE's message stream",
    "msgfilter < DIAGNOSTICS > STREAM",
    "msgfilter reads the diagnostic lines of pass1 and pass2 on standard input and writes the "
    "binary message stream of the Borland IDE's transfer-filter protocol on standard output: each "
    "warning or error becomes a message at its file and line, so that the IDE's message window "
    "can jump to the source. It is meant to be run by the IDE as a transfer filter.",
    sections,
};
