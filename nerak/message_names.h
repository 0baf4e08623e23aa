// The names of pass1's messages, as its call sites write them (the msg
// enumerators of pass1/report/message_ids.h), so that a user can name a
// rule by what it says: --disable=code_has_no_effect.  The table is made
// from that header when the build is configured.
#pragma once

namespace nerak {

struct pass1_message_name {
    const char* name;
    int number;  // the catalogue number
};

extern const pass1_message_name pass1_message_names[];
extern const int pass1_message_name_count;

}  // namespace nerak
