// The input dialect: whether a C99 construct is read, and its finding in a
// C89 run.
#include "pass1/report/dialect.h"

#include "pass1/report/diagnostics.h"

namespace pass1 {

bool accept_c99(const char* construct) {
    if (settings.c99_input) return true;
    if (!settings.c99_reading) return false;
    report(msg::c99_construct, construct);
    return true;
}

void note_c11(const char* construct) { report(msg::c11_skipped, construct); }

}  // namespace pass1
