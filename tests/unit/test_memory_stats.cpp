// The -X statistics text and pass1's heap error callback: the exit codes of
// running out of memory and of a damaged block, and the statistics printed
// before either exit.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "common/heap.h"
#include "common/pools.h"
#include "pass1/driver/memory_stats.h"
#include "pass1/report/output_handles.h"
#include "pass1/report/settings.h"
#include "tests/unit/fresh_heap.h"
#include "as_process.h"

using namespace pass1;

namespace {

// Everything written on handle 2 while fn runs.
template <typename Fn>
std::string capture_stderr(Fn fn) {
    // mkstemp writes the real file name over the X characters, so this must be a writable array,
    // and unlink below needs the changed name.
    char name[] = "/tmp/nerak_stats_XXXXXX";
    int fd = mkstemp(name);
    // Keeps the real stderr so it can be put back after fn. fn has to return normally, because the
    // restoring call comes after it.
    int saved = dup(2);
    dup2(fd, 2);
    fn();
    dup2(saved, 2);
    close(saved);
    std::string text;
    // After dup2 both handles share one file position, which fn's output has moved to the end;
    // without the rewind the read would find nothing.
    lseek(fd, 0, SEEK_SET);
    char buf[4096];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
    close(fd);
    unlink(name);
    return text;
}

}  // namespace

TEST(MemoryStats, EighteenLinesFromTheCounters) {
    in_fresh_heap(1 << 20, [] {
        heap_alloc(1000);  // 64 units = 1024 bytes of heap
        // Block sizes are printed as count times size: 2 node blocks of 100 bytes make 200. The 9
        // SBS cells count 4 bytes each, giving 36, and 257 macros need 2 record blocks of 3 bytes,
        // giving 6. SBS, string and macro string blocks count 2048 bytes each.
        pool_stats.nodes_high = 300;
        pool_stats.nodes_in_use = 12;
        pool_stats.node_chunks = 2;
        pool_stats.node_chunk_bytes = 100;
        pool_stats.strcts = 5;
        pool_stats.strct_chunks = 1;
        pool_stats.strct_chunk_bytes = 30;
        pool_stats.symbols_high = 40;
        pool_stats.symbols_in_use = 39;
        pool_stats.symbol_chunks = 1;
        pool_stats.symbol_chunk_bytes = 7;
        pool_stats.sbs_cells = 9;
        pool_stats.sbs_blocks = 1;
        pool_stats.string_bytes = 77;
        pool_stats.string_blocks = 1;
        pool_stats.macros = 257;
        pool_stats.macro_records_bytes = 3;
        pool_stats.macro_string_bytes = 55;
        pool_stats.macro_string_blocks = 2;
        heap_extra_bytes = 11;
        // Accounted: 200 + 30 + 7 + 2048 + 2048 + 6 + 4096 = 8435.
        std::string text = capture_stderr(print_memory_stats);
        // The last line is heap use minus both accounted parts: 1024 - 8435 - 11 = -7422. The
        // made-up counters exceed the real heap, so the figure must be printed as signed.
        EXPECT_EQ(text,
                  "Used 300 nodes, 12 still in use\r\n"
                  "2 node blocks used, = 200 bytes\r\n"
                  "Used 5 strcts\r\n"
                  "1 strct blocks used, = 30 bytes\r\n"
                  "Used 40 symbols, 39 still in use\r\n"
                  "1 symbol blocks used, = 7 bytes\r\n"
                  "Used 36 SBS bytes\r\n"
                  "1 SBS blocks used, = 2048 bytes\r\n"
                  "Used 77 string bytes\r\n"
                  "1 string blocks used, = 2048 bytes\r\n"
                  "Used 257 macros\r\n"
                  "Used 2 macro symbol blocks, = 6 bytes\r\n"
                  "Used 55 macro string bytes\r\n"
                  "2 macro string blocks used, = 4096 bytes\r\n"
                  "Using 1 heap blocks\r\n"
                  "Using 1024 bytes of heap\r\n"
                  "Accounted heap use = 8435 + 11 bytes\r\n"
                  "Unacounted = -7422 bytes\r\n");
    });
}

TEST(MemoryStats, NoMacrosMeansNoMacroBlocks) {
    in_fresh_heap(1 << 20, [] {
        // A record block size is set but no macro exists, so the block count must come out as 0.
        // Counting even one block would make the last line -4096.
        pool_stats.macro_records_bytes = 4096;
        std::string text = capture_stderr(print_memory_stats);
        EXPECT_NE(text.find("Used 0 macros\r\nUsed 0 macro symbol blocks, = 0 bytes\r\n"), std::string::npos);
        EXPECT_NE(text.find("Unacounted = 0 bytes\r\n"), std::string::npos);
    });
}

TEST(HeapErrorCallback, OutOfMemoryExitsWith170AndSaysSo) {
    EXPECT_EXIT(
        as_process([&] {
            // A heap of 1024 bytes can't hold the 2000 requested below. The callback must be in
            // place before that request, since it prints the message and sets the exit code.
            heap_init(1024);
            pools_reset();
            heap_flags = heap_fail_is_error | heap_null_is_error | heap_keep_memory;
            heap_error_callback = pass1_heap_error;
            // With the report off, the message must be the whole output, which the anchored
            // pattern checks.
            settings.memory_report = 0;
            heap_alloc(2000);
        }),
        ::testing::ExitedWithCode(170), "^out of memory\r\n$");
}

TEST(HeapErrorCallback, OutOfMemoryPrintsStatisticsWithX) {
    EXPECT_EXIT(
        as_process([&] {
            heap_init(1024);
            pools_reset();
            heap_flags = heap_fail_is_error | heap_null_is_error | heap_keep_memory;
            heap_error_callback = pass1_heap_error;
            // Turns the statistics on; they must come out before the message. The failed request
            // leaves nothing in use, so the unaccounted figure is 0.
            settings.memory_report = 1;
            heap_alloc(2000);
        }),
        ::testing::ExitedWithCode(170), "^Used 0 nodes, 0 still in use\r\n(.|\r|\n)*Unacounted = 0 bytes\r\nout of memory\r\n$");
}

TEST(HeapErrorCallback, DamagedBlockIsAnInternalError) {
    EXPECT_EXIT(
        as_process([&] {
            heap_init(1 << 20);
            pools_reset();
            heap_flags = heap_fail_is_error | heap_null_is_error | heap_keep_memory;
            heap_error_callback = pass1_heap_error;
            settings.memory_report = 0;
            // Sends the diagnostics to stderr, the stream that EXPECT_EXIT matches against its
            // pattern.
            outputs.diagnostics = 2;
            auto* p = static_cast<char*>(heap_alloc(10));
            // Index 10 is the first byte past the 10 requested. The write itself goes unnoticed;
            // heap_free finds the damage and the callback ends the process with 166 instead of the
            // 170 used for lack of memory.
            p[10] = '!';
            heap_free(p);
        }),
        ::testing::ExitedWithCode(166), "Internal error: .*\\[H\\] 0x107\r\n");
}
