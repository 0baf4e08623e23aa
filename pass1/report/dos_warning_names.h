// The DOS compilers' own warning names that a `#pragma warn` of a source
// written for them may carry, with the Nerak check each one matches: a
// switch, or the catalogue messages of a part of a switch.  A name that is
// a Nerak switch itself (amb, def, eff, pro, rpt, sig, stv, sus, zdi) needs
// no entry.
#pragma once
#include <cstdint>

namespace pass1 {

struct dos_warning_name {
    char name[4];
    int8_t sw;           // warning_switch_index, or sw_none when messages name the check
    int16_t messages[3]; // catalogue numbers, 0 ending the list
};

// The entry of a name (case ignored, the whole name compared), or null.
const dos_warning_name* find_dos_warning_name(const char* name, int length);

}  // namespace pass1
