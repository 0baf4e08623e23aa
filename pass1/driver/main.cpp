// pass1: checks one C source file.  The run sequence is pass1_main; a run
// that ends early comes back here as run_end, and one whose memory ran out
// in the run-time library as std::bad_alloc.
#include "common/process_exit.h"
#include "pass1/driver/memory_stats.h"
#include "pass1/driver/run_sequence.h"

int main(int argc, char** argv) {
    return exit_code_of([&] { return pass1::pass1_main(argc, argv); }, pass1::pass1_out_of_memory);
}
