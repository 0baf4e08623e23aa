// The input dialect.  Under -A99 the parsers read C99; under -A89 (the
// default) they read C89, and a C99 construct is an error as it always was,
// unless the c99 switch is on when the options have been read: then the
// construct is read as C99 and draws one portability warning instead of
// the errors of its C89 reading.  The parsers ask c99_readable() where a
// construct could begin, and call accept_c99() once they know it is one.
#pragma once

#include "pass1/report/settings.h"
#include "pass1/report/warning_switches.h"

namespace pass1 {

// Fixed for the run once the options are read (start_dialect), so that
// the parsers test one flag.
inline bool c99_readable() { return settings.c99_reading != 0; }
// Decides c99_reading from the options.
inline void start_dialect() { settings.c99_reading = settings.c99_input || warn_on(sw_c99); }

// True when the construct named (a noun phrase, "a declaration after a
// statement") is read as C99; under -A89 it is reported.
bool accept_c99(const char* construct);

// A C11 construct that a C99 reading skips: one warning per use.
void note_c11(const char* construct);

}  // namespace pass1
