// pass2's finding channel (-J<file>): beside the report lines, one JSON
// object per line appended to a file, for a front end that must not parse
// the text back: a "finding" line per report, an "end" line last.
#pragma once

namespace pass2 {

void channel_option(const char* name, const char* prog);
// One report: message number 1 to 8, its kind word ("Error", "  Warning",
// "Nerak"), the place it is about (file null when none), the text as the
// report line has it, and whether that line was written.
void channel_finding(int number, const char* kind, const char* file, int line, const char* text, bool printed);
// The last line; the channel is closed.
void channel_end(int exit_code);
void reset_finding_channel();

}  // namespace pass2
