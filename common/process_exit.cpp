// Ending a run: the exception that main and the in-process harnesses catch.
#include "common/process_exit.h"

#include "common/handle_io.h"

// What coalesced writes hold goes out first: the run's output is complete
// however it ends.
void process_exit(int code) {
    coalesce_writes(false);
    throw run_end{code};
}
