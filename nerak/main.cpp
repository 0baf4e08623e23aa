// nerak: checks a whole C program with pass1 (once per file, in parallel)
// and pass2 (once), and writes the findings as text, GNU lines or SARIF.
#include "common/process_exit.h"
#include "nerak/exit_status.h"
#include "nerak/run.h"

int main(int argc, char** argv) {
    return exit_code_of([&] { return nerak::run_nerak(argc, argv); }, nerak::out_of_memory);
}
