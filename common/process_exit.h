// The one way the programs' fatal conditions end a run.
//
// process_exit(code) throws run_end carrying the exit code.  Each program's
// main catches it and returns the code; a harness that runs a pass many
// times inside one process (the unit tests, the fuzz target) catches it
// around each run.  Unwinding runs the destructors of every frame between
// the fatal condition and the catch, so those frames may hold standard
// containers.  Nothing else in the programs throws or catches, bar the
// std::bad_alloc of a container when the run-time library's memory runs
// out, which the same place turns into the program's out-of-memory ending.
#pragma once
#include <new>

// The exception that ends a run.  Deliberately not derived from
// std::exception, so that no handler for ordinary errors can swallow it.
struct run_end {
    int code;
};

[[noreturn]] void process_exit(int code);

// Runs body (a run of a pass or part of one) and gives the code it ended
// with: its own result when it returns, the run_end code when it ends early.
template <typename Body>
int exit_code_of(Body body) {
    try {
        return body();
    } catch (const run_end& end) {
        return end.code;
    }
}

// exit_code_of for a program's main: memory that runs out in the run-time
// library (std::bad_alloc from a container or buffer) unwinds to here, so
// that what the run held is given back, and then no_memory reports it and
// ends the run through process_exit, as the program's own heap does when
// its arena is spent.
template <typename Body>
int exit_code_of(Body body, void (*no_memory)()) {
    try {
        return exit_code_of(body);
    } catch (const std::bad_alloc&) {
    }
    return exit_code_of([&] {
        no_memory();
        return 1;  // not reached: no_memory ends the run
    });
}
