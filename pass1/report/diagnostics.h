// Report operations of pass1.  Every diagnostic goes through diag_emit, which
// filters by report_mode, composes the line, wraps it at 79 columns, writes it
// to diag_handle, counts it and ends the run at the error or warning limit.
// Call sites name a catalogue message (report(msg::...)) or, for the few
// texts outside the catalogue, give the format itself.  Where the run stands
// (file, line, #if, function) comes through report_context.h.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <vector>

#include "pass1/report/message_catalogue.h"
#include "pass1/report/message_ids.h"
#include "pass1/report/warning_switches.h"

namespace pass1 {

extern const char kind_warning[];   // "  Warning"
extern const char kind_error[];     // "Error"
extern const char kind_internal[];  // "Internal error: "

// What the report core counts and where a run that is ending stands.
struct diagnostics_state {
    int32_t report_count;                 // every diagnostic that reached the core
    // Every diagnostic asked for, also those a switch or the file kind
    // filtered out: a stretch of input that asked for none has no reports.
    uint32_t attempts;
    int32_t error_count;
    uint8_t cond_diag_seen;               // an error while a #if/#elif condition was evaluated
    // end_records_and_exit has begun (the -E text it writes out may fail
    // and end the run through it a second time).
    bool ending;
    // The diagnostic being reported ends the run (report_fatal, an
    // internal error): it is printed whatever the report mode.
    bool fatal_report;
    // The report mode the run uses instead of the -P/-L/-M setting, -1 for
    // none: -M prints nothing.
    int8_t forced_mode = -1;
    // The file a diagnostic names instead of the current one, or null.
    const char* file_override = nullptr;
    // What the finding channel says of the diagnostic being reported: its
    // catalogue number (0 outside the catalogue), switch, the column of a
    // report at the current token (0 at a given line), and for "multiply
    // included" whether the header lies inside its defined guard.
    int16_t finding_msg = 0;
    int8_t finding_sw = sw_none;
    int32_t finding_col = 0;
    bool header_guarded = false;
    // When set, the line of every diagnostic that reaches the core is
    // added here (the path checks keep out of lines already reported).
    std::vector<int32_t>* line_log = nullptr;
};
extern diagnostics_state diag;

// Catalogue entries by name, at the current token's line or at a given
// line: the kind and the guarding switch come from the catalogue, so a
// guarded warning whose switch is off reports nothing.  Warnings are also
// filtered by the current file kind (-whdr, -wshd).
void report(msg m, ...);
void report_at(int line, msg m, ...);
// At a line of a given file: a finding about a declaration that the end of
// the unit or of a scope reports, when the declaration lies in a header.
void report_in_file_at(const char* file, int line, msg m, ...);
// Entries whose switch the caller picks (sw_by_caller), and entries that
// are reported as either kind (msg_either).
void report_switched(int sw, msg m, ...);
void report_switched_at(int line, int sw, msg m, ...);
void report_as(message_kind kind, msg m, ...);
void report_as_at(int line, message_kind kind, msg m, ...);
// Texts outside the catalogue, given as the format itself.
void diag_warning_text(const char* format, ...);
void diag_warning_text_at(int line, const char* format, ...);
void diag_error_text(const char* format, ...);
void diag_error_text_at(int line, const char* format, ...);
[[noreturn]] void diag_internal(const char* format, ...);
// The error of a fatal condition, which the caller follows by ending the
// run.  It is printed whatever the report mode: where the mode prints
// nothing (-M, -M1, -P, -Rw, -w-all) it goes to standard error, never to
// the handle of the dependency list or the metrics table, and no limit
// test is made, as for any report in that mode.  Internal errors go the
// same way.
void report_fatal(msg m, ...);
void report_fatal_at(int line, msg m, ...);
void diag_fatal_text(const char* format, ...);
void diag_emit(int line, const char* kind, const char* format, va_list args);

// Removes the control characters but tab from text[0..len) in place, as
// every line of diagnostics has them removed; returns the new length.
int drop_control_bytes(char* text, int len);

// Writes the end-of-module line to the record file (when open), closes it
// and exits with code: the limit, internal-error and end-of-file-in-macro exits.
[[noreturn]] void end_records_and_exit(int code);

// The run's handler of a failed write or close (common/handle_io.h): on the
// -E output "write error" is reported as a diagnostic, on any other handle
// as a line on standard error (unless that is the handle that failed); the
// record file is closed without its end-of-module line (end_record_file),
// so that pass2 finds the module cut short instead of reading it as
// complete; exit 1.
[[noreturn]] void end_after_write_error(int handle);

void reset_diagnostics();     // counters and the exit in progress
// 0 all, 1 nothing printed, 2 errors only: the setting unless forced.
int current_report_mode();
// Nothing more is printed (diagnostics are still counted): -M runs.
void silence_reports();

}  // namespace pass1
