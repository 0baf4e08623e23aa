// pass2: the cross-module checker (see run.cpp).  Every run ends through
// pass2_exit, which comes back here as run_end; memory that runs out in the
// run-time library comes back as std::bad_alloc and is reported as the
// heap's is.
#include "common/process_exit.h"
#include "pass2/run.h"

int main(int argc, char** argv) {
    return exit_code_of([&] { return pass2::pass2_main(argc, argv); }, pass2::out_of_memory);
}
