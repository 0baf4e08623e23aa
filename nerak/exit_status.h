// nerak's exit statuses and the messages it writes about itself.  A run
// ends early through process_exit (common/process_exit.h), whose run_end
// main catches, so the destructors on the way (children stopped, the
// temporary directory removed) run on every exit path.
#pragma once

namespace nerak {

// Exit statuses of nerak.
constexpr int exit_clean = 0;      // nothing reported
constexpr int exit_warnings = 1;   // warnings only
constexpr int exit_errors = 2;     // errors reported
constexpr int exit_failed = 3;     // a pass failed to run or ended abnormally; bad usage
constexpr int exit_interrupt_base = 128;  // + the signal that stopped the run

// "nerak: " and the text on standard error, with a line end.
void complain(const char* format, ...) __attribute__((format(printf, 1, 2)));

// complain, then process_exit(exit_failed).
[[noreturn]] void fail(const char* format, ...) __attribute__((format(printf, 1, 2)));

// "nerak: out of memory", then process_exit(exit_failed): main calls it
// when a std::bad_alloc has unwound the run (children stopped, the
// temporary directory removed).
[[noreturn]] void out_of_memory();

}  // namespace nerak
