// pass2's run sequence and its ways out.
#pragma once

namespace pass2 {

// Exit codes.
enum p2_exit_code {
    exit_done = 0,
    exit_failure = 1,       // file format error, file not creatable, heap error
    exit_usage = 169,
    exit_interrupted = 255,
};

int pass2_main(int argc, char** argv);

// The checking heap as pass2 runs it: flags 11, and every heap error ends
// the run through out_of_memory().
void install_heap_handler();

// Flushes the buffered output and ends the run.
[[noreturn]] void pass2_exit(int code);
// "Too many symbols! Out of memory" on handle 2, exit 1.
[[noreturn]] void out_of_memory();
// "file format error" on handle 2, exit 1.
[[noreturn]] void file_format_error();

}  // namespace pass2
