// Memory the system refuses: an arena an address-space limit does not let
// map is cut down to one that does, leaving the run-time library room; with
// none at all every allocation fails as a spent arena's does; and a
// std::bad_alloc that unwinds a run becomes the program's out-of-memory
// ending.  The limits are set in a child process; the sanitizers' shadow
// memory does not fit under one, so those tests are skipped there.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

#include "as_process.h"
#include "common/heap.h"
#include "common/process_exit.h"
#include "common/sanitizer.h"

namespace {

constexpr bool sanitized = address_sanitizer_build;

// Address space the process holds now.
uint64_t mapped_bytes() {
    unsigned long pages = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%lu", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    return uint64_t(pages) * uint64_t(sysconf(_SC_PAGESIZE));
}

// Leaves the process room bytes of address space beyond what it holds.
void limit_address_space(uint64_t room) {
    rlimit r;
    r.rlim_cur = r.rlim_max = mapped_bytes() + room;
    setrlimit(RLIMIT_AS, &r);
}

int report_code(int value, int code) {
    std::fprintf(stderr, "callback %d %d\n", value, code);
    return 0;
}

int no_memory_calls;
void no_memory() {
    no_memory_calls++;
    process_exit(170);
}

}  // namespace

TEST(MemoryLimits, ARefusedArenaIsCutDownWithRoomToSpare) {
    if (sanitized) GTEST_SKIP() << "no address-space limit under the sanitizers";
    EXPECT_EXIT(as_process([] {
                    limit_address_space(uint64_t(64) << 20);
                    heap_init(uint64_t(1) << 30);
                    int32_t arena = heap_available();
                    bool cut = arena >= (4 << 20) && arena <= (32 << 20);
                    bool usable = heap_alloc(60000) != nullptr;
                    // As much again is left for the run-time library.
                    bool room = std::malloc(size_t(arena)) != nullptr;
                    std::fprintf(stderr, "%d %d %d\n", cut, usable, room);
                    std::exit(cut && usable && room ? 0 : 1);
                }),
                ::testing::ExitedWithCode(0), "");
}

TEST(MemoryLimits, NoArenaAtAllFailsEveryAllocation) {
    if (sanitized) GTEST_SKIP() << "no address-space limit under the sanitizers";
    EXPECT_EXIT(as_process([] {
                    limit_address_space(16 << 10);
                    heap_init(1 << 20);
                    heap_flags = 0;
                    bool failed = heap_alloc(10) == nullptr && heap_available() == 0;
                    heap_reset();
                    failed = failed && heap_alloc(10) == nullptr;
                    if (!failed) std::exit(1);
                    heap_flags = heap_fail_is_error;
                    heap_error_callback = report_code;
                    heap_alloc(10);
                    std::exit(2);
                }),
                ::testing::ExitedWithCode(254), "callback 254 261");
}

TEST(MemoryLimits, BadAllocEndsTheRunThroughTheProgramsOutOfMemoryEnding) {
    no_memory_calls = 0;
    EXPECT_EQ(exit_code_of([]() -> int { throw std::bad_alloc(); }, no_memory), 170);
    EXPECT_EQ(no_memory_calls, 1);
    // Runs that end otherwise keep their codes.
    EXPECT_EQ(exit_code_of([] { return 12; }, no_memory), 12);
    EXPECT_EQ(exit_code_of([]() -> int { process_exit(167); }, no_memory), 167);
    EXPECT_EQ(no_memory_calls, 1);
}
