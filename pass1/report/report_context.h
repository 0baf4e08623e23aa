// Where the run stands, as a diagnostic line tells it: the current file and
// line, the kind of file (which filters warnings), the #if or #elif being
// evaluated, the function being defined, and what must be written out
// before a fatal exit (the -E text).  The report layer sits below the parts
// that own these, so they reach it through this set of hooks, which the
// driver installs; until then each hook gives a neutral answer.
#pragma once

namespace pass1 {

struct report_context {
    int (*token_line)();             // the line a report without one is given
    const char* (*file_name)();      // current source file, null or "" before one is open
    int (*file_kind)();              // 0 main or other, 1 local header, 2 configured header
    int (*if_mode)();                // 5 in #if, 8 in #elif, 0 otherwise
    const char* (*function_name)();  // function being defined, null when none
    void (*before_fatal_exit)();     // called once before a run ends early
    // 1-based column of the current token in its source line as written,
    // 0 when not known (text of a macro expansion, a line changed before it)
    int (*token_column)();
};

// The hooks in use; a null member keeps its neutral answer.
const report_context& report_hooks();
void set_report_context(const report_context& hooks);

}  // namespace pass1
