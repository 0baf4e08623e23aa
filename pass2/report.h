// pass2's report lines "%s: %s" (kind and message) and its message table.
#pragma once

namespace pass2 {

enum p2_message {
    msg_hides_library,     // name, file, line, library file
    msg_duplicate,         // name, file, line, file, line
    msg_different,         // name, file, line, file, line
    msg_assigned_unused,   // name, file, line
    msg_should_be_static,  // name, file, line
    msg_never_used,        // name, file, line
    msg_never_defined,     // name
    msg_no_library,        // library name
    p2_message_count,
};

struct p2_message_entry {
    const char* kind;
    const char* format;
};
extern const p2_message_entry p2_messages[p2_message_count];

// One report line on diag_stream: nothing but errors while prototypes are
// collected; the message is cut to 255 characters; unless no_wrap a line
// longer than 79 characters is broken once at a blank, the rest after a TAB.
void p2_report(const char* kind, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Message m of the table with its arguments, as p2_report writes it; the
// finding channel is told the place it is about (file null when none).
void p2_report_finding(p2_message m, const char* file, int line, ...);

}  // namespace pass2
