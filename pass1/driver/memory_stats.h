// The -X memory statistics and pass1's heap error callback.
#pragma once

namespace pass1 {

void print_memory_stats();
int pass1_heap_error(int value, int code);

}  // namespace pass1
