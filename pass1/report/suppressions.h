// Findings silenced in the source.  A run that writes the structured
// channel records, per file, where `#pragma warn -sw` / `+sw` / `.sw`
// change a check's state and which lines a comment `nerak: ignore [names]`
// covers; the channel writer asks finding_suppressed for each finding it
// writes and marks it.  Nothing is dropped: the text output stays as it is
// without the channel.  Nothing is recorded unless recording was started,
// and the callers test suppression_recording() before doing any work, so
// a run without the channel pays one test per comment, pragma and file.
//
// A pragma acts from the line after it to the end of the unit in reading
// order, headers read later included; the state a finding gets is the one
// at the place its line has in its file's last reading (so the end-of-unit
// findings, reported at their declaration's line, get the state of that
// line).  `+sw` and `.sw` both end a suppression: the recorded state only
// marks findings, it never makes a switch that is off report.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace pass1 {

// What a name in a pragma or an ignore comment selects: a warning switch
// (any of its messages) or one catalogue message.
struct suppress_target {
    int16_t sw = -1;       // warning_switch_index, or -1
    int16_t message = 0;   // catalogue number, or 0
};

struct suppressions_state {
    bool recording = false;

    // One pragma item for one target: from event number step on (events
    // are numbered in reading order), the target is off or on again.
    struct target_event {
        uint32_t step;
        bool off;
    };
    // From `line` on, in the file's last reading, the first `step` events
    // apply.
    struct timeline_mark {
        int32_t line;
        uint32_t step;
    };
    // Lines [first_line, last_line] are covered; no targets: every finding.
    struct ignore_comment {
        int32_t first_line, last_line;
        std::vector<suppress_target> targets;
    };
    struct file_record {
        std::vector<timeline_mark> marks;  // of the last reading, in reading order
        std::vector<ignore_comment> comments;
        // After the comments are sorted by first line (and a reading of the
        // file again has left no copies): the largest last line so far.
        std::vector<int32_t> reach;
        bool sorted = true;
    };

    uint32_t steps = 0;  // pragma events so far
    // Per target (a switch, or 1000 + a message number), in step order.
    std::unordered_map<int32_t, std::vector<target_event>> events;
    std::unordered_map<std::string, file_record> files;
};
extern suppressions_state suppressions;

inline bool suppression_recording() { return suppressions.recording; }
// The run writes the channel: from now on pragmas and comments are recorded.
void start_suppression_recording();
void reset_suppressions();

// Whether an in-source suppression covers a finding of message msg_number
// under switch sw (-1: none) at line of file (the name the text line
// gives).  False when nothing was recorded.
bool finding_suppressed(int msg_number, int sw, const char* file, int line);

// The names of a pragma or comment, separated by blanks, tabs or commas,
// in [text, end): Nerak switch names, the DOS compilers' names of the same
// checks, and rule ids such as P1-189.  Unknown names are left out.
std::vector<suppress_target> suppress_targets(const char* text, const char* end);

// A comment's text (after its opening "/*" or "//", up to its end or the
// end of the line): true, with its names, when it is `nerak: ignore` with
// or without names.
bool read_ignore_comment(const char* text, const char* end, std::vector<suppress_target>* targets);

// What the preprocessor tells as it reads, each in the current file:
// a file begins to be read, reading comes back to a file after an include
// at line, a pragma's argument (only `warn ...` does anything) at line,
// and an ignore comment over lines [first_line, last_line], alone on them
// or not.
void note_file_entered();
void note_file_resumed(int line);
void note_pragma(int line, const char* argument);
void note_ignore_comment(int first_line, int last_line, bool alone, std::vector<suppress_target> targets);

}  // namespace pass1
