// The finding channel (-J<file>): beside its text lines, the run appends
// one JSON object per line to a file, for a front end that must not parse
// the text back.  A "finding" line for every diagnostic the run composes
// (also one the report mode does not print), a "file" line for every file
// read, and an "end" line with the exit code as the last line.
#pragma once

namespace pass1 {

// What diag_emit knows of a diagnostic besides its text.
struct channel_finding {
    int msg_number;        // catalogue number, 0 for a text outside it
    const char* kind;      // "warning", "error", "fatal", "internal"
    int sw;                // warning_switch_index or sw_none
    const char* file;      // as the text line names it, null or "" for none
    int line;              // 0 when none
    int col;               // 1-based column of the token, 0 when not known
    const char* function;  // null when none
    const char* text;      // the message as in the text line
    int text_length;
    bool printed;
    bool header_guarded;   // "multiply included" of a header inside its defined guard
};

// Whether the run writes the channel, its handle (0 when not), and the
// handle the -J option opened for it.
bool channel_open();
int channel_handle();
void channel_use(int handle);
void write_channel_finding(const channel_finding& f);
// A file read: includer null for the main file.
void write_channel_file(const char* file, const char* includer, bool guarded);
// The last line, then the channel is closed.
void write_channel_end(int exit_code);

void reset_finding_channel();

}  // namespace pass1
