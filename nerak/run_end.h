// How a nerak run ends: end_run throws run_end, which main catches, so that
// the destructors on the way (children stopped, temporary directory removed)
// run on every exit path.  Nothing else in nerak throws.
#pragma once

namespace nerak {

// Exit statuses of nerak.
constexpr int exit_clean = 0;      // nothing reported
constexpr int exit_warnings = 1;   // warnings only
constexpr int exit_errors = 2;     // errors reported
constexpr int exit_failed = 3;     // a pass failed to run or ended abnormally; bad usage
constexpr int exit_interrupt_base = 128;  // + the signal that stopped the run

struct run_end {
    int code;
};

[[noreturn]] void end_run(int code);

// "nerak: " and the text on standard error, with a line end.
void complain(const char* format, ...) __attribute__((format(printf, 1, 2)));

// complain, then end_run(exit_failed).
[[noreturn]] void fail(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace nerak
