// Death tests of code that ends a run: run_end becomes the process exit
// that a program's main makes of it, so EXPECT_EXIT sees the exit code.
#pragma once
#include <cstdlib>

#include "common/process_exit.h"

template <typename Body>
void as_process(Body body) {
    try {
        body();
    } catch (const run_end& end) {
        std::exit(end.code);
    }
}
