// Report operations of pass1.  Every diagnostic goes through diag_emit, which
// filters by report_mode, composes the line, wraps it at 79 columns, writes it
// to diag_handle, counts it and ends the run at the error or warning limit.
// Call sites pass a catalogue index (the message text is in a comment at the
// call) or, for the few texts outside the catalogue, the format itself.
#pragma once
#include <cstdarg>
#include <cstdint>

#include "pass1/report/message_ids.h"

extern const char kind_warning[];   // "  Warning"
extern const char kind_error[];     // "Error"
extern const char kind_internal[];  // "Internal error: "

// Warning switches, in table order; warn_on(sw_xxx) is tested by the caller
// right before a guarded warning.
enum warning_switch_index {
    sw_fbr, sw_ebr, sw_wbr, sw_ibr, sw_iag, sw_spc, sw_tri, sw_com, sw_inc, sw_lfb,
    sw_tye, sw_tys, sw_tyb, sw_typ, sw_tyg, sw_unr, sw_stv, sw_elb, sw_con, sw_mxp,
    sw_hdr, sw_shd, sw_prn, sw_cil, sw_enu, sw_nus, sw_sig, sw_pro, sw_ret, sw_lib,
    warning_switch_count,
    sw_none = -1, sw_by_caller = -2
};

// The message catalogue: 221 entries addressed by index, each with the kind
// its call sites report it as and the switch that guards it (sw_none: none;
// sw_by_caller: the caller picks one of several).  Entry 221 is the kind word
// "  Warning".
enum message_kind : uint8_t { msg_warning, msg_error, msg_either, msg_word, msg_unused };
struct message_entry {
    const char* text;
    message_kind kind;
    int8_t guard;  // warning_switch_index, sw_none or sw_by_caller
};
constexpr int message_count = 221;
extern const message_entry message_catalogue[message_count + 1];

struct warning_switch {
    char name[4];
    int16_t enabled;
};
extern warning_switch warning_switches[warning_switch_count + 1];  // + empty end marker
inline bool warn_on(int sw) { return warning_switches[sw].enabled != 0; }

extern int16_t report_count;   // every diagnostic that reached the core
extern int16_t error_count;
extern uint8_t cond_diag_seen; // set while a #if/#elif condition is being evaluated

// Catalogue entries.  The warning forms are filtered by the current file kind.
void diag_warning(int entry, ...);
void diag_warning_at(int line, int entry, ...);
void diag_error(int entry, ...);
void diag_error_at(int line, int entry, ...);
// Catalogue entries by name, at the current token's line or at a given
// line: the kind and the guarding switch come from the catalogue, so a
// guarded warning whose switch is off reports nothing.
void report(msg m, ...);
void report_at(int line, msg m, ...);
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
void diag_emit(int line, const char* kind, const char* format, va_list args);

// The -w option text after its letter; program_name is used in the message
// for an unknown switch name (exit 169).
void warning_option(const char* text, const char* prog);

// Writes the end-of-module line to the record file (when open), closes it
// and exits with code: the limit, internal-error and end-of-file-in-macro exits.
[[noreturn]] void end_records_and_exit(int code);

void reset_diagnostics();     // counters and the exit in progress
void reset_warning_switches();  // the switch defaults
