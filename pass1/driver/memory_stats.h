// The -X memory statistics and pass1's heap error callback.
#pragma once

namespace pass1 {

void print_memory_stats();
int pass1_heap_error(int value, int code);
// Memory ran out (the heap's arena, or the run-time library's memory for a
// container): the statistics with -X, "out of memory" on standard error,
// exit 170.
[[noreturn]] void pass1_out_of_memory();

}  // namespace pass1
