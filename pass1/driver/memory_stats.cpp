// The -X memory statistics and pass1's heap error callback.
//
// print_memory_stats writes what the pools handed out and what the heap
// holds, and checks the two against each other: every byte of live heap
// should be a pool chunk or block, or a table another part counted in
// heap_extra_bytes; the rest is printed as unaccounted.  The figures are
// 32-bit, as the counters are.
//
// pass1_heap_error is the callback the heap calls on a fault: running out of
// memory ends the run with 170 and "out of memory" on standard error (the
// same as when the run-time library's memory runs out, pass1_out_of_memory,
// which main calls for a std::bad_alloc); corruption or a bad release
// becomes an internal error "[H] 0x%x" (exit 166).  With -X the statistics
// are printed first.
#include "pass1/driver/memory_stats.h"

#include <cstdio>

#include "common/handle_io.h"
#include "common/heap.h"
#include "common/pools.h"
#include "common/process_exit.h"
#include "pass1/report/diagnostics.h"
#include "pass1/report/settings.h"

namespace pass1 {

namespace {

constexpr int32_t pool_block_bytes = 2048;  // SBS, string and macro string blocks

// Bytes of `blocks` blocks of `block_bytes` each, wrapping at 32 bits.
int32_t block_bytes(int32_t blocks, int32_t block_bytes) {
    return int32_t(uint32_t(blocks) * uint32_t(block_bytes));
}

}  // namespace

void print_memory_stats() {
    const pool_counters& s = pool_stats;
    int32_t node_bytes = block_bytes(s.node_chunks, s.node_chunk_bytes);
    int32_t strct_bytes = block_bytes(s.strct_chunks, s.strct_chunk_bytes);
    int32_t symbol_bytes = block_bytes(s.symbol_chunks, s.symbol_chunk_bytes);
    int32_t sbs_bytes = block_bytes(s.sbs_blocks, pool_block_bytes);
    int32_t string_bytes = block_bytes(s.string_blocks, pool_block_bytes);
    int32_t macro_blocks = (int32_t(s.macros) + 255) / 256;
    int32_t macro_bytes = block_bytes(macro_blocks, s.macro_records_bytes);
    int32_t macro_string_bytes = block_bytes(s.macro_string_blocks, pool_block_bytes);
    int32_t accounted = int32_t(uint32_t(node_bytes) + uint32_t(strct_bytes) + uint32_t(symbol_bytes) +
                                uint32_t(sbs_bytes) + uint32_t(string_bytes) + uint32_t(macro_bytes) +
                                uint32_t(macro_string_bytes));
    int32_t heap_bytes = heap_live_bytes();

    hprintf(2, "Used %d nodes, %d still in use\r\n", s.nodes_high, s.nodes_in_use);
    hprintf(2, "%d node blocks used, = %ld bytes\r\n", s.node_chunks, long(node_bytes));
    hprintf(2, "Used %d strcts\r\n", s.strcts);
    hprintf(2, "%d strct blocks used, = %ld bytes\r\n", s.strct_chunks, long(strct_bytes));
    hprintf(2, "Used %d symbols, %d still in use\r\n", s.symbols_high, s.symbols_in_use);
    hprintf(2, "%d symbol blocks used, = %ld bytes\r\n", s.symbol_chunks, long(symbol_bytes));
    hprintf(2, "Used %ld SBS bytes\r\n", long(int32_t(uint32_t(s.sbs_cells) * 4u)));
    hprintf(2, "%d SBS blocks used, = %ld bytes\r\n", s.sbs_blocks, long(sbs_bytes));
    hprintf(2, "Used %ld string bytes\r\n", long(s.string_bytes));
    hprintf(2, "%d string blocks used, = %ld bytes\r\n", s.string_blocks, long(string_bytes));
    hprintf(2, "Used %d macros\r\n", s.macros);
    hprintf(2, "Used %d macro symbol blocks, = %ld bytes\r\n", int(macro_blocks), long(macro_bytes));
    hprintf(2, "Used %ld macro string bytes\r\n", long(s.macro_string_bytes));
    hprintf(2, "%d macro string blocks used, = %ld bytes\r\n", s.macro_string_blocks, long(macro_string_bytes));
    hprintf(2, "Using %d heap blocks\r\n", heap_live_blocks());
    hprintf(2, "Using %ld bytes of heap\r\n", long(heap_bytes));
    hprintf(2, "Accounted heap use = %ld + %ld bytes\r\n", long(accounted), long(heap_extra_bytes));
    hprintf(2, "Unacounted = %ld bytes\r\n",
            long(int32_t(uint32_t(heap_bytes) - uint32_t(accounted) - uint32_t(heap_extra_bytes))));
}

void pass1_out_of_memory() {
    if (settings.memory_report) print_memory_stats();
    // Said, or the run would end without a word.
    hputs("out of memory\r\n", 2);
    process_exit(170);
}

int pass1_heap_error(int /*value*/, int code) {
    if (code == heap_no_memory) pass1_out_of_memory();
    char text[32];
    std::snprintf(text, sizeof text, "[H] 0x%x", code);
    if (settings.memory_report) print_memory_stats();
    diag_internal("%s", text);
}

}  // namespace pass1
