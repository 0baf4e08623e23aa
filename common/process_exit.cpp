// Ending a run: the exception that main and the in-process harnesses catch.
#include "common/process_exit.h"

void process_exit(int code) { throw run_end{code}; }
