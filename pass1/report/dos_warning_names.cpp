// Borland's warning names (the -w names of its compilers, which its
// `#pragma warn` takes) for the checks Nerak makes too.  Names of checks
// Nerak does not make (pia, amp, cpt, rng, ...) are left out: a pragma
// naming them changes nothing.
#include "pass1/report/dos_warning_names.h"

#include <strings.h>

#include <iterator>

#include "pass1/report/message_ids.h"
#include "pass1/report/warning_switches.h"

namespace pass1 {

namespace {

constexpr int16_t m(msg id) { return int16_t(id); }

const dos_warning_name dos_warning_names[] = {
    // 'x' is assigned a value that is never used
    {"aus", sw_none, {m(msg::assigned_but_not_used), m(msg::static_assigned_but_not_used), 0}},
    // Parameter 'x' is never used
    {"par", sw_none, {m(msg::argument_unused), 0, 0}},
    // 'x' is declared but never used
    {"use", sw_none, {m(msg::declared_but_not_used), m(msg::static_declared_but_not_used), 0}},
    // Function should return a value
    {"rvl", sw_none, {m(msg::value_should_be_returned), 0, 0}},
    // Unreachable code
    {"rch", sw_unr, {0, 0, 0}},
    // Mixing pointers to signed and unsigned char
    {"ucp", sw_mxp, {0, 0, 0}},
    // Constant is long
    {"cln", sw_cil, {0, 0, 0}},
    // Assigning 'type' to 'enumeration'
    {"eas", sw_none, {m(msg::value_not_enumeration), 0, 0}},
};

}  // namespace

const dos_warning_name* find_dos_warning_name(const char* name, int length) {
    if (length != 3) return nullptr;
    for (const dos_warning_name& d : dos_warning_names)
        if (strncasecmp(name, d.name, 3) == 0) return &d;
    return nullptr;
}

}  // namespace pass1
