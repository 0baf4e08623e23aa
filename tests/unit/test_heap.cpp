// The checking heap: allocation in units, reuse and merging of freed blocks,
// exhaustion, and each heap error both as a returned failure and as a raised
// error that goes through the callback and ends the process.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "common/heap.h"
#include "tests/unit/fresh_heap.h"
#include "as_process.h"

namespace {

constexpr uint32_t small_arena = 1 << 20;

// A callback that reports the code on stderr and returns, so the heap's own
// exit with 254 follows.
int report_code(int value, int code) {
    std::fprintf(stderr, "callback %d %d\n", value, code);
    return 0;
}

// Each fault, provoked on a fresh heap.
struct fault_case {
    const char* name;
    int code;
    std::function<int()> provoke;  // returns heap_free's result
};

std::vector<fault_case> fault_cases() {
    return {
        {"bad guard", 262,
         [] {
             auto* p = static_cast<uint8_t*>(heap_alloc(40));
             p[-1] ^= 0x55;
             return heap_free(p);
         }},
        {"one byte overrun", 263,
         [] {
             auto* p = static_cast<uint8_t*>(heap_alloc(40));
             std::memset(p, 'x', 41);
             return heap_free(p);
         }},
        {"pointer into the middle", 264,
         [] {
             auto* p = static_cast<uint8_t*>(heap_alloc(40));
             return heap_free(p + 16);
         }},
        {"misaligned pointer", 264,
         [] {
             auto* p = static_cast<uint8_t*>(heap_alloc(40));
             return heap_free(p + 3);
         }},
        {"pointer outside the heap", 264,
         [] {
             static char outside[64];
             return heap_free(outside + 16);
         }},
        {"released twice", 264,
         [] {
             void* p = heap_alloc(40);
             heap_alloc(40);  // keeps p's block from being the only one
             heap_free(p);
             return heap_free(p);
         }},
        {"null pointer", 265, [] { return heap_free(nullptr); }},
    };
}

}  // namespace

TEST(Heap, AllocZeroIsNullWithoutError) {
    in_fresh_heap(small_arena, [] {
        heap_flags = heap_fail_is_error;
        heap_error_callback = report_code;
        EXPECT_EQ(heap_alloc(0), nullptr);
        EXPECT_EQ(heap_live_blocks(), 0);
        EXPECT_EQ(heap_live_bytes(), 0);
    });
}

TEST(Heap, BlocksTakeUnitsAndCarryTheData) {
    in_fresh_heap(small_arena, [] {
        int32_t before = heap_available();
        auto* a = static_cast<uint8_t*>(heap_alloc(15));  // 15/16 + 2 = 2 units
        auto* b = static_cast<uint8_t*>(heap_alloc(16));  // 3 units
        auto* c = static_cast<uint8_t*>(heap_alloc(1000));
        ASSERT_TRUE(a && b && c);
        EXPECT_EQ(b - a, 32);
        EXPECT_EQ(c - b, 48);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u);
        EXPECT_EQ(heap_live_blocks(), 3);
        EXPECT_EQ(heap_live_bytes(), (2 + 3 + 64) * 16);
        EXPECT_EQ(before - heap_available(), (2 + 3 + 64) * 16);
        std::memset(a, 0xAA, 15);
        std::memset(b, 0xBB, 16);
        std::memset(c, 0xCC, 1000);
        EXPECT_EQ(heap_check(b, false), 1);
        EXPECT_EQ(heap_free(b), 0);
        EXPECT_EQ(heap_free(a), 0);
        EXPECT_EQ(heap_free(c), 0);
        EXPECT_EQ(heap_live_blocks(), 0);
        EXPECT_EQ(heap_live_bytes(), 0);
    });
}

TEST(Heap, FaultsReturnFailureWhenFlagged) {
    for (const fault_case& f : fault_cases()) {
        SCOPED_TRACE(f.name);
        in_fresh_heap(small_arena, [&] {
            heap_flags = heap_null_is_error | heap_return_errors;
            heap_error_callback = report_code;
            EXPECT_EQ(f.provoke(), -1);
        });
    }
}

TEST(Heap, FaultsAreRaisedThroughTheCallback) {
    for (const fault_case& f : fault_cases()) {
        SCOPED_TRACE(f.name);
        EXPECT_EXIT(
            as_process([&] {
                heap_init(small_arena);
                heap_flags = heap_fail_is_error | heap_null_is_error | heap_keep_memory;
                heap_error_callback = report_code;
                f.provoke();
            }),
            ::testing::ExitedWithCode(254), "callback 254 " + std::to_string(f.code));
    }
}

TEST(Heap, NotLiveAloneCanBeReturned) {
    in_fresh_heap(small_arena, [] {
        heap_flags = heap_return_not_live;
        auto* p = static_cast<uint8_t*>(heap_alloc(40));
        EXPECT_EQ(heap_free(p + 16), -1);
        EXPECT_EQ(heap_check(p, false), 1);
        // A reallocation of no block gives nothing and keeps no new block.
        EXPECT_EQ(heap_realloc(p + 16, 80), nullptr);
        EXPECT_EQ(heap_live_blocks(), 1);
    });
    // Bit 4 covers 264 only: a bad sentinel is still raised.
    EXPECT_EXIT(
        as_process([&] {
            heap_init(small_arena);
            heap_flags = heap_return_not_live;
            heap_error_callback = report_code;
            auto* p = static_cast<uint8_t*>(heap_alloc(40));
            p[40] = 0;
            heap_free(p);
        }),
        ::testing::ExitedWithCode(254), "callback 254 263");
}

TEST(Heap, NullReleaseIsNothingUnlessFlagged) {
    in_fresh_heap(small_arena, [] {
        EXPECT_EQ(heap_free(nullptr), 0);
        EXPECT_EQ(heap_check(nullptr, false), 0);
        heap_flags = heap_null_is_error;
        heap_free_if(nullptr);  // never reaches the check
    });
}

TEST(Heap, RequestsOf0xFFFEOrMoreFail) {
    in_fresh_heap(small_arena, [] {
        EXPECT_EQ(heap_alloc(0xFFFE), nullptr);
        EXPECT_EQ(heap_alloc(1u << 20), nullptr);
        EXPECT_NE(heap_alloc(0xFFFD), nullptr);
        heap_flags = heap_fail_is_error | heap_return_errors;
        EXPECT_EQ(heap_alloc(0xFFFE), nullptr);
    });
    EXPECT_EXIT(
        as_process([&] {
            heap_init(small_arena);
            heap_flags = heap_fail_is_error;
            heap_error_callback = report_code;
            heap_alloc(0xFFFE);
        }),
        ::testing::ExitedWithCode(254), "callback 254 261");
}

TEST(Heap, LargeBlocksAreCheckedLikeAnyOther) {
    in_fresh_heap(1u << 20, [] {
        auto* p = static_cast<char*>(heap_alloc_large(100000));
        ASSERT_NE(p, nullptr);
        std::memset(p, 'a', 100000);
        EXPECT_EQ(heap_check(p, false), 1);
        p = static_cast<char*>(heap_realloc_large(p, 200000));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p[0], 'a');
        EXPECT_EQ(p[99999], 'a');
        EXPECT_EQ(heap_realloc(p, 300000), nullptr);  // the ordinary limit stays
        heap_flags = heap_return_errors;
        p[200000] = 0;  // the sentinel
        EXPECT_EQ(heap_free(p), -1);
        EXPECT_EQ(heap_alloc_large(2u << 20), nullptr);  // more than the arena
        EXPECT_EQ(heap_alloc_large(0xFFFFFFFFu), nullptr);
    });
}

// A growing heap takes on further arenas at the same top: blocks there are
// checked as in the first, a request larger than an arena takes on as many
// as it needs, "Available memory" counts the arenas taken on, and the room
// reserved for 128 arenas is the end.
TEST(Heap, AGrowingHeapTakesOnFurtherArenas) {
    in_fresh_heap(0, [] {
        heap_init_growing(1024);  // arenas of 64 units, room for 8192
        heap_flags = heap_keep_memory;
        std::vector<uint8_t*> blocks;
        for (int i = 0; i < 40; i++) {
            auto* p = static_cast<uint8_t*>(heap_alloc(600));  // 39 units
            ASSERT_NE(p, nullptr) << i;
            std::memset(p, i, 600);
            blocks.push_back(p);
        }
        // Units 1 to 1560 taken, 25 arenas taken on.
        EXPECT_EQ(heap_available(), (1600 - 1561) * 16);
        for (int i = 0; i < 40; i++) EXPECT_EQ(blocks[i][599], i);
        ASSERT_NE(heap_alloc_large(100000), nullptr);  // 6252 units: 98 more arenas
        EXPECT_EQ(heap_available(), (7872 - 7813) * 16);
        heap_flags = heap_keep_memory | heap_return_errors;
        EXPECT_EQ(heap_free(blocks[30] + 16), -1);  // not a block
        blocks[20][600] = 0;                        // the sentinel
        EXPECT_EQ(heap_free(blocks[20]), -1);
        EXPECT_EQ(heap_free(blocks[21]), 0);
        EXPECT_EQ(heap_alloc(600), blocks[21]);  // found again
        int more = 0;
        while (heap_alloc(600)) more++;
        EXPECT_EQ(more, (8192 - 7813) / 39);
        EXPECT_EQ(heap_available(), (8192 - 7813 - more * 39) * 16);
    });
}

// A request that needs exactly the room left of the 128 arenas takes it.
TEST(Heap, AGrowingHeapFillsToItsLastUnit) {
    in_fresh_heap(0, [] {
        heap_init_growing(1024);  // arenas of 64 units, room for 8192
        heap_flags = heap_keep_memory;
        ASSERT_NE(heap_alloc(600), nullptr);  // units 1 to 39
        EXPECT_NE(heap_alloc_large((8192 - 40 - 2) * 16), nullptr);
        EXPECT_EQ(heap_available(), 0);
        EXPECT_EQ(heap_alloc(1), nullptr);
    });
}

// A heap already set up is kept as it is by a later start of a run.
TEST(Heap, GrowAsNeededKeepsAHeapThatIsThere) {
    in_fresh_heap(small_arena, [] {
        void* p = heap_alloc(40);
        int32_t available = heap_available();
        heap_grow_as_needed();
        EXPECT_EQ(heap_check(p, false), 1);
        EXPECT_EQ(heap_available(), available);
    });
}

// Without a callback a fault ends the run with 254 all the same.
TEST(Heap, AFaultWithoutCallbackExitsWith254) {
    EXPECT_EXIT(
        as_process([&] {
            heap_init(small_arena);
            heap_flags = heap_fail_is_error;
            heap_error_callback = nullptr;
            heap_alloc(0xFFFE);
        }),
        ::testing::ExitedWithCode(254), "");
}

TEST(Heap, ExhaustionOfASmallArena) {
    // 1024 bytes are 64 units; the heap keeps unit 0 for itself.
    in_fresh_heap(1024, [] {
        EXPECT_EQ(heap_available(), 63 * 16);
        void* big = heap_alloc(900);  // 58 units
        ASSERT_NE(big, nullptr);
        EXPECT_EQ(heap_available(), 5 * 16);
        EXPECT_EQ(heap_alloc(100), nullptr);  // 8 units do not fit
        EXPECT_NE(heap_alloc(50), nullptr);   // 5 units do
        EXPECT_EQ(heap_available(), 0);
        EXPECT_EQ(heap_alloc(1), nullptr);
        // Freed memory is found again before the arena is asked.
        heap_flags = heap_keep_memory;
        heap_free(big);
        EXPECT_NE(heap_alloc(900), nullptr);
    });
    EXPECT_EXIT(
        as_process([&] {
            heap_init(1024);
            heap_flags = heap_fail_is_error;
            heap_error_callback = report_code;
            heap_alloc(900);
            heap_alloc(100);
        }),
        ::testing::ExitedWithCode(254), "callback 254 261");
}

TEST(Heap, FreedNeighboursMergeAndAreReused) {
    in_fresh_heap(small_arena, [] {
        heap_flags = heap_keep_memory;
        auto* a = static_cast<uint8_t*>(heap_alloc(100));  // 8 units each
        auto* b = static_cast<uint8_t*>(heap_alloc(100));
        auto* c = static_cast<uint8_t*>(heap_alloc(100));
        auto* d = static_cast<uint8_t*>(heap_alloc(100));
        int32_t available = heap_available();
        // a and c free first, then b joins them from the middle.
        heap_free(a);
        heap_free(c);
        heap_free(b);
        // One free block of 24 units: a 24-unit request takes it whole.
        auto* whole = static_cast<uint8_t*>(heap_alloc(360));
        EXPECT_EQ(whole, a);
        EXPECT_EQ(heap_available(), available);
        heap_free(whole);
        // A smaller request takes the top of the free block.
        EXPECT_EQ(heap_alloc(100), c);
        EXPECT_EQ(heap_alloc(100), b);
        EXPECT_EQ(heap_alloc(100), a);
        EXPECT_EQ(heap_available(), available);
        EXPECT_EQ(heap_check(d, false), 1);
        EXPECT_EQ(heap_live_blocks(), 4);
    });
}

TEST(Heap, MemoryAtTheTopIsGivenBackUnlessKept) {
    in_fresh_heap(small_arena, [] {
        heap_alloc(100);
        int32_t before = heap_available();
        void* top = heap_alloc(100);
        heap_flags = heap_keep_memory;
        heap_free(top);
        EXPECT_EQ(heap_available(), before - 8 * 16);
        top = heap_alloc(100);
        heap_flags = 0;
        heap_free(top);
        EXPECT_EQ(heap_available(), before);
    });
}

TEST(Heap, ReallocAndCalloc) {
    in_fresh_heap(small_arena, [] {
        auto* p = static_cast<char*>(heap_alloc(10));
        std::memcpy(p, "0123456789", 10);
        auto* q = static_cast<char*>(heap_realloc(p, 40));
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(std::string(q, 10), "0123456789");
        EXPECT_EQ(heap_live_blocks(), 1);
        auto* r = static_cast<char*>(heap_realloc(q, 4));
        EXPECT_EQ(std::string(r, 4), "0123");
        EXPECT_EQ(heap_realloc(r, 0), nullptr);
        EXPECT_EQ(heap_live_blocks(), 0);
        EXPECT_NE(heap_realloc(nullptr, 8), nullptr);

        // calloc zero-fills even memory that was used before.
        heap_flags = heap_keep_memory;
        auto* dirty = static_cast<uint8_t*>(heap_alloc(64));
        std::memset(dirty, 0xFF, 64);
        heap_free(dirty);
        auto* clean = static_cast<uint8_t*>(heap_calloc(8, 8));
        EXPECT_EQ(clean, dirty);
        for (int i = 0; i < 64; i++) EXPECT_EQ(clean[i], 0) << i;
    });
}

TEST(Heap, SecondErrorWhileHandlingOneAborts) {
    EXPECT_EXIT(
        as_process([&] {
            heap_init(small_arena);
            heap_flags = heap_null_is_error;
            heap_error_callback = [](int, int) {
                heap_free(nullptr);
                return 0;
            };
            heap_free(nullptr);
        }),
        ::testing::KilledBySignal(SIGABRT), "");
}

// Many allocations and releases in a scrambled order: blocks never overlap,
// their contents survive, and once all are released with memory given back
// the arena is whole again.
TEST(Heap, ScrambledUseKeepsBlocksApartAndReturnsEverything) {
    in_fresh_heap(small_arena, [] {
        int32_t initial = heap_available();
        struct held {
            uint8_t* p;
            uint32_t n;
            uint8_t fill;
        };
        std::vector<held> blocks;
        uint32_t seed = 12345;
        auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
        for (int round = 0; round < 4000; round++) {
            if (blocks.empty() || next() % 3 != 0) {
                uint32_t n = 1 + next() % 700;
                auto* p = static_cast<uint8_t*>(heap_alloc(n));
                ASSERT_NE(p, nullptr);
                uint8_t fill = uint8_t(round);
                std::memset(p, fill, n);
                blocks.push_back({p, n, fill});
            } else {
                size_t i = next() % blocks.size();
                held h = blocks[i];
                for (uint32_t k = 0; k < h.n; k++) ASSERT_EQ(h.p[k], h.fill);
                ASSERT_EQ(heap_free(h.p), 0);
                blocks[i] = blocks.back();
                blocks.pop_back();
            }
        }
        EXPECT_EQ(heap_live_blocks(), int16_t(blocks.size()));
        while (!blocks.empty()) {
            held h = blocks.back();
            for (uint32_t k = 0; k < h.n; k++) ASSERT_EQ(h.p[k], h.fill);
            ASSERT_EQ(heap_free(h.p), 0);
            blocks.pop_back();
        }
        EXPECT_EQ(heap_live_bytes(), 0);
        EXPECT_EQ(heap_available(), initial);
    });
}

namespace {

// First fit from the rover over an address-ordered circular free list, as
// the heap is meant to place blocks, kept as plain intervals.
struct placement_model {
    std::map<uint32_t, uint32_t> free;  // first unit -> units
    uint32_t rover = 0;                 // 0: the list is empty
    uint32_t top = 1;
    bool keep = false;

    uint32_t before(uint32_t b) const {  // the free block before b, circularly
        auto it = free.find(b);
        return it == free.begin() ? free.rbegin()->first : std::prev(it)->first;
    }
    uint32_t alloc(uint32_t u) {
        if (rover) {
            auto it = free.find(rover);
            for (size_t k = 0; k < free.size(); k++) {
                if (it->second >= u) {
                    uint32_t b = it->first, prev = before(b);
                    if (it->second == u) {
                        free.erase(it);
                        rover = free.empty() ? 0 : prev;
                        return b;
                    }
                    it->second -= u;
                    rover = prev;
                    return b + it->second;
                }
                if (++it == free.end()) it = free.begin();
            }
        }
        top += u;
        return top - u;
    }
    void release(uint32_t b, uint32_t u) {
        auto it = free.emplace(b, u).first;
        auto above = std::next(it);
        if (above != free.end() && b + it->second == above->first) {
            it->second += above->second;
            free.erase(above);
        }
        if (it != free.begin() && std::prev(it)->first + std::prev(it)->second == b) {
            auto below = std::prev(it);
            below->second += it->second;
            free.erase(it);
            it = below;
        }
        rover = before(it->first);
        if (!keep && it->first + it->second == top) {
            top = it->first;
            if (rover == it->first) rover = 0;
            free.erase(it);
        }
    }
};

}  // namespace

// Random requests and releases: every block lands where the model puts it,
// and the memory taken from the top is the model's.
TEST(Heap, PlacementIsFirstFitFromTheRover) {
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "memory kept" : "memory given back");
        in_fresh_heap(small_arena, [keep] {
            heap_flags = keep ? heap_keep_memory : 0;
            placement_model model;
            model.keep = keep;
            int32_t initial = heap_available();
            // The first block sits at unit 1: data pointers map to units.
            auto* first = static_cast<uint8_t*>(heap_alloc(1));
            model.alloc(1 / 16 + 2);
            auto unit_of = [&](void* p) { return uint32_t((static_cast<uint8_t*>(p) - first) / 16 + 1); };
            std::vector<std::pair<void*, uint32_t>> held;
            uint32_t seed = 777;
            auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
            for (int round = 0; round < 6000; round++) {
                if (held.empty() || next() % 5 < 3) {
                    // Mostly small blocks of a few sizes, now and then a large one.
                    uint32_t n = next() % 8 ? 16 * (next() % 6) + 1 + next() % 15 : 1 + next() % 3000;
                    void* p = heap_alloc(n);
                    ASSERT_NE(p, nullptr);
                    uint32_t want = model.alloc(n / 16 + 2);
                    ASSERT_EQ(unit_of(p), want) << "round " << round;
                    held.push_back({p, n / 16 + 2});
                } else {
                    size_t i = next() % held.size();
                    ASSERT_EQ(heap_free(held[i].first), 0);
                    model.release(unit_of(held[i].first), held[i].second);
                    held[i] = held.back();
                    held.pop_back();
                }
                ASSERT_EQ(initial - heap_available(), int32_t(model.top - 1) * 16) << "round " << round;
            }
        });
    }
}

// A replay of a guarded header counts its nested allocations instead of
// doing them when the last run of the same sequence left the heap's shape as
// it found it.  That holds only if such a run, repeated from where it ended,
// takes the same blocks and leaves the same shape again.  A first run may
// move the rover or keep memory at the top; from then on the shape stays.
TEST(Heap, ANestedSequenceThatLeftTheShapeAloneDoesSoAgain) {
    struct start {
        const char* name;
        std::function<void()> prepare;
        bool first_run_keeps_shape;
    };
    const std::vector<start> starts = {
        {"from the top", [] { heap_alloc(100); }, true},
        {"a hole that is split",
         [] {
             void* a = heap_alloc(4000);
             heap_alloc(100);
             heap_free(a);
         },
         true},
        {"an exact hole",
         [] {
             void* a = heap_alloc(2048);
             heap_alloc(100);
             heap_free(a);
         },
         true},
        {"holes too small, the rover moves on",
         [] {
             void* a = heap_alloc(100);
             heap_alloc(100);
             void* b = heap_alloc(200);
             heap_alloc(100);
             heap_free(a);
             heap_free(b);
         },
         false},
        {"memory kept at the top", [] { heap_flags = heap_keep_memory; heap_alloc(100); }, false},
    };
    auto run = [](std::vector<void*>* taken) {
        void* buffer = heap_alloc(2048);
        void* record = heap_alloc(32);
        taken->assign({buffer, record});
        heap_free(record);
        heap_free(buffer);
    };
    for (const start& s : starts) {
        SCOPED_TRACE(s.name);
        in_fresh_heap(small_arena, [&] {
            s.prepare();
            heap_shape before = heap_current_shape();
            std::vector<void*> first, again;
            run(&first);
            EXPECT_EQ(heap_current_shape() == before, s.first_run_keeps_shape);
            heap_shape settled = heap_current_shape();
            run(&first);
            EXPECT_TRUE(heap_current_shape() == settled);
            run(&again);
            EXPECT_EQ(again, first);
            EXPECT_TRUE(heap_current_shape() == settled);
            uint32_t operations = heap_operations();
            heap_count_operations(4);
            EXPECT_EQ(heap_operations(), operations + 4);
        });
    }
}
