// pass1: checks one C source file.  The run sequence is pass1_main; a run
// that ends early comes back here as run_end.
#include "common/process_exit.h"
#include "pass1/driver/run_sequence.h"

int main(int argc, char** argv) {
    return exit_code_of([&] { return pass1::pass1_main(argc, argv); });
}
