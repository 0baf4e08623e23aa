// Record pools: chunks cut into records and recycled through a free chain,
// SBS cells and saved strings bump-allocated from 2048-byte blocks, and the
// counters the -X statistics print.
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "common/heap.h"
#include "common/pools.h"
#include "tests/unit/fresh_heap.h"

namespace {
constexpr uint32_t arena = 4 << 20;

struct record {
    void* link;
    char text[24];
};
}  // namespace

TEST(Pools, ChunksAreCutOnDemandAndRecordsRecycled) {
    in_fresh_heap(arena, [] {
        void* chain = nullptr;
        std::vector<record*> taken;
        for (int i = 0; i < 256; i++) {
            auto* r = static_cast<record*>(chunk_take(&chain, sizeof(record), 256));
            std::memset(r, 0xEE, sizeof *r);
            taken.push_back(r);
        }
        EXPECT_EQ(heap_live_blocks(), 1);
        EXPECT_EQ(heap_live_bytes(), (256 * 32 / 16 + 2) * 16);
        EXPECT_EQ(chain, nullptr);
        // The chunk's last record comes out first, then downwards.
        EXPECT_EQ(taken[0] - taken[1], 1);
        EXPECT_EQ(taken[0] - taken[255], 255);
        // The 257th opens a second chunk.
        auto* next = static_cast<record*>(chunk_take(&chain, sizeof(record), 256));
        EXPECT_EQ(heap_live_blocks(), 2);
        EXPECT_NE(chain, nullptr);
        // A record given back is the next one out, zeroed.
        taken[7]->link = chain;
        chain = taken[7];
        auto* again = static_cast<record*>(chunk_take(&chain, sizeof(record), 256));
        EXPECT_EQ(again, taken[7]);
        EXPECT_EQ(again->link, nullptr);
        for (char c : again->text) EXPECT_EQ(c, 0);
        EXPECT_NE(next, again);
    });
}

TEST(Pools, StringsFillBlocksExactly) {
    in_fresh_heap(arena, [] {
        std::string longest(2047, 'q');
        char* a = string_save("a");
        EXPECT_STREQ(a, "a");
        EXPECT_EQ(pool_stats.string_blocks, 1);
        // 2046 bytes are left: the 2047-character string needs a fresh block,
        // which it fills to the last byte.
        char* big = string_save(longest.c_str());
        EXPECT_EQ(std::string(big), longest);
        EXPECT_EQ(pool_stats.string_blocks, 2);
        char* empty = string_save("");
        EXPECT_STREQ(empty, "");
        EXPECT_EQ(pool_stats.string_blocks, 3);
        char* b = string_save("bc");
        EXPECT_EQ(b, empty + 1);
        EXPECT_EQ(pool_stats.string_bytes, 2 + 2048 + 1 + 3);
        EXPECT_EQ(heap_live_blocks(), 3);
        // Copies are independent of the source.
        EXPECT_NE(big, longest.c_str());
        EXPECT_STREQ(a, "a");
    });
}

TEST(Pools, StringLongerThanABlockGetsItsOwn) {
    in_fresh_heap(arena, [] {
        std::string text(5000, 'z');
        char* p = string_save(text.c_str());
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(std::string(p), text);
        EXPECT_EQ(heap_check(p, false), 1);
        EXPECT_EQ(pool_stats.string_bytes, 5001);
    });
}

TEST(Pools, SbsCellsComeZeroedFromBlocksOf512) {
    in_fresh_heap(arena, [] {
        auto* a = static_cast<uint32_t*>(sbs_take(500));
        for (int i = 0; i < 500; i++) a[i] = 0xFFFFFFFF;
        auto* b = static_cast<uint32_t*>(sbs_take(12));  // exactly the rest
        EXPECT_EQ(b, a + 500);
        EXPECT_EQ(pool_stats.sbs_blocks, 1);
        auto* c = static_cast<uint32_t*>(sbs_take(1));
        EXPECT_EQ(pool_stats.sbs_blocks, 2);
        EXPECT_EQ(*c, 0u);
        // Not enough left: the rest of the block is abandoned.
        sbs_take(500);
        auto* d = static_cast<uint32_t*>(sbs_take(12));
        EXPECT_EQ(pool_stats.sbs_blocks, 3);
        for (int i = 0; i < 12; i++) EXPECT_EQ(d[i], 0u);
        EXPECT_EQ(pool_stats.sbs_cells, 500 + 12 + 1 + 500 + 12);
        EXPECT_EQ(heap_live_bytes(), 3 * (2048 / 16 + 2) * 16);
    });
}

// Requests beyond one block get a zeroed block of their own, of the full
// size; one too large for the heap fails rather than handing out less.
TEST(Pools, OversizedSbsRequestsGetBlocksOfTheirOwn) {
    in_fresh_heap(arena, [] {
        auto* a = static_cast<uint32_t*>(sbs_take(600));
        ASSERT_NE(a, nullptr);
        for (int i = 0; i < 600; i++) EXPECT_EQ(a[i], 0u);
        for (int i = 0; i < 600; i++) a[i] = 0xFFFFFFFF;
        EXPECT_EQ(heap_check(a, false), 1);  // sentinel intact after 2400 bytes
        EXPECT_EQ(heap_live_bytes(), (2400 / 16 + 2) * 16);
        EXPECT_EQ(pool_stats.sbs_blocks, 1);  // counted as a block in the -X figures
        // 16400 cells are 65600 bytes: more than the heap serves.
        EXPECT_EQ(sbs_take(16400), nullptr);
        EXPECT_EQ(heap_live_blocks(), 1);
    });
}
