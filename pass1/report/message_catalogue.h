// The message catalogue of pass1: every diagnostic text, addressed by its
// number (the value of its msg name), with the kind it is reported as and
// the warning switch that guards it.  The report functions read kind and
// guard from here, so a call site names only the message.
#pragma once
#include <cstdint>

#include "pass1/report/message_ids.h"
#include "pass1/report/warning_switches.h"

namespace pass1 {

// msg_either: the call site picks the kind (report_as); msg_word: used only
// as an argument of other messages; msg_unused: never reported.
enum message_kind : uint8_t { msg_warning, msg_error, msg_either, msg_word, msg_unused };

struct message_entry {
    const char* text;
    message_kind kind;
    int8_t guard;  // warning_switch_index, sw_none or sw_by_caller
};

// Entries 0 to 220, the kind word "  Warning" as entry 221, and the
// messages added since after it.
constexpr int message_count = 284;
extern const message_entry message_catalogue[message_count];

// The entry of a name; an empty unused entry for a value outside the table.
const message_entry& message_entry_of(msg m);
// The text of a name, for messages that take another message as argument.
inline const char* message_text(msg m) { return message_entry_of(m).text; }

}  // namespace pass1
