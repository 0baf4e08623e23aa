// Runs a test body in a child process on a heap of its own.
//
// The heap and the pools are process-wide state that other tests share, so
// tests that need a known arena (exact addresses, exhaustion, error exits)
// run in a forked child that first reserves a fresh arena.  The child exits
// with 1 when any expectation in it failed, which fails the parent's check.
#pragma once
#include <cstdlib>
#include <gtest/gtest.h>

#include "common/heap.h"
#include "common/pools.h"
#include "as_process.h"

template <typename Body>
void in_fresh_heap(uint32_t arena_bytes, Body body) {
    EXPECT_EXIT(
        as_process([&] {
            heap_init(arena_bytes);
            pools_reset();
            heap_flags = 0;
            heap_error_callback = nullptr;
            body();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        }),
        ::testing::ExitedWithCode(0), "");
}
