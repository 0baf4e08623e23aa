// The growable line buffers and the macro_strings pool of source input:
// growth by doubling with every pointer moved, the bound on growth, in-place
// replacement, and the block accounting of macro_strings.
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "common/pools.h"
#include "pass1/preproc/source_input.h"
#include "as_process.h"

using namespace pass1;

TEST(LineBuffer, ReserveDoublesAndMovesEveryPointer) {
    line_buffer b;
    buffer_open(&b, 64);
    std::memcpy(b.base, "abcdefgh", 8);
    b.line_start = b.base + 1;
    b.mark = b.base + 2;
    b.cursor = b.base + 3;
    b.end = b.base + 8;
    *b.end = 0;
    buffer_reserve(&b, 100);  // 8 + 100 must stay 4 bytes clear of the end
    EXPECT_EQ(b.capacity, 128);
    EXPECT_EQ(b.line_start - b.base, 1);
    EXPECT_EQ(b.mark - b.base, 2);
    EXPECT_EQ(b.cursor - b.base, 3);
    EXPECT_EQ(b.end - b.base, 8);
    EXPECT_STREQ(b.base, "abcdefgh");
    buffer_reserve(&b, 116);  // 8 + 116 = 124 reaches capacity - 4
    EXPECT_EQ(b.capacity, 256);
    buffer_close(&b);
}

TEST(LineBuffer, ReplaceGrowsAndShrinksTheText) {
    line_buffer b;
    buffer_open_text(&b, "f(x) + 1", 8, 16);
    int32_t behind = buffer_replace(&b, 0, 4, "((x) * (x) * (x))", 17);
    EXPECT_EQ(behind, 17);
    EXPECT_STREQ(b.base, "((x) * (x) * (x)) + 1");
    EXPECT_EQ(b.end - b.base, 21);
    EXPECT_GE(b.capacity, 32);
    behind = buffer_replace(&b, 0, 17, "y", 1);
    EXPECT_EQ(behind, 1);
    EXPECT_STREQ(b.base, "y + 1");
    EXPECT_EQ(*b.end, 0);
    buffer_close(&b);
}

// The gap: a scan that writes each replacement at the gap must leave the
// same text, grown at the same moments to the same capacities, as
// replacing each span in place; reserving behind the gap counts the text
// without it.  Replacements of every size in a pseudo-random order, with
// names taken back in front of the rest as a scan does.
TEST(LineBuffer, GapGivesTheTextAndCapacitiesOfReplacingInPlace) {
    for (uint32_t seed = 1; seed <= 40; seed++) {
        uint32_t r = seed;
        auto next = [&r](uint32_t n) { r = r * 1103515245u + 12345u; return (r >> 8) % n; };
        std::string start(40 + next(200), 'x');
        line_buffer gap, flat;
        buffer_open_text(&gap, start.data(), int32_t(start.size()), 64);
        buffer_open_text(&flat, start.data(), int32_t(start.size()), 64);
        int32_t at = 0, flat_at = 0;  // scan positions
        while (at < gap.end - gap.base) {
            int32_t rest = int32_t(gap.end - gap.base) - at;
            int32_t from = at + int32_t(next(uint32_t(std::min(rest, 5)))), to = from + 1 + int32_t(next(3));
            if (to > at + rest) to = at + rest;
            std::string text(next(4) == 0 ? 0 : next(3) == 0 ? 300 + next(3000) : next(12), char('a' + next(26)));
            int32_t shift = from - at;
            at = buffer_emit(&gap, from, to, text.data(), int32_t(text.size()));
            flat_at = buffer_replace(&flat, flat_at + shift, flat_at + shift + (to - from), text.data(), int32_t(text.size()));
            ASSERT_EQ(gap.capacity, flat.capacity) << "seed " << seed;
            if (text.size() > 2 && next(3) == 0) {  // the last two bytes go back in front of the rest
                at = buffer_take_back(&gap, gap.gap_start - 2);
                flat_at -= 2;
            }
            if (next(50) == 0) {  // a byte appended at the end, as a literal left open
                int32_t gap_before = gap.gap_length;
                buffer_reserve(&gap, 1);  // may close the gap, moving the rest down
                at -= gap_before - gap.gap_length;
                *gap.end++ = ';';
                *gap.end = 0;
                buffer_reserve(&flat, 1);
                *flat.end++ = ';';
                *flat.end = 0;
                ASSERT_EQ(gap.capacity, flat.capacity) << "seed " << seed;
                ASSERT_LT(gap.end - gap.base, gap.capacity - 4);
            }
            ASSERT_EQ(at - gap.gap_length, flat_at) << "seed " << seed;
        }
        buffer_close_gap(&gap);
        EXPECT_EQ(std::string(gap.base, gap.end), std::string(flat.base, flat.end)) << "seed " << seed;
        EXPECT_EQ(*gap.end, 0);
        buffer_close(&gap);
        buffer_close(&flat);
    }
}

TEST(LineBuffer, OpenTextDoublesPastTheLength) {
    std::string text(300, 'a');
    line_buffer b;
    buffer_open_text(&b, text.data(), 300, 128);
    EXPECT_EQ(b.capacity, 512);
    EXPECT_EQ(std::string(b.base, b.end), text);
    buffer_close(&b);
}

TEST(LineBuffer, GrowsFarBeyondSixtyFourKilobytes) {
    line_buffer b;
    buffer_open(&b, 2048);
    std::string text(300000, 'x');
    buffer_replace(&b, 0, 0, text.data(), int32_t(text.size()));
    EXPECT_EQ(b.capacity, 524288);
    EXPECT_EQ(std::string(b.base, b.end), text);
    buffer_close(&b);
}

TEST(LineBufferDeathTest, PassingTheBoundIsAnErrorWithExitCode1) {
    EXPECT_EXIT(
        as_process([&] {
            line_buffer b;
            buffer_open(&b, buffer_size_limit);
            buffer_reserve(&b, buffer_size_limit - 4);
        }),
        ::testing::ExitedWithCode(1), "");
}

TEST(MacroStrings, BlocksOf2048BytesAndPaddedCopies) {
    int16_t blocks = pool_stats.macro_string_blocks;
    int32_t bytes = pool_stats.macro_string_bytes;
    // Fill whatever the current block has left, so the next string opens one.
    char* first = macro_string_save("abc", 10);
    EXPECT_EQ(std::memcmp(first, "abc\0\0\0\0\0\0\0\0", 11), 0);
    EXPECT_EQ(pool_stats.macro_string_bytes, bytes + 11);
    char* a = macro_string_save(nullptr, 2047);  // a whole block
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(a[2047], 0);
    int16_t after_full = pool_stats.macro_string_blocks;
    EXPECT_GE(after_full, blocks + 1);
    char* b = macro_string_save("x", 1);  // cannot share the full block
    EXPECT_EQ(pool_stats.macro_string_blocks, after_full + 1);
    EXPECT_STREQ(b, "x");
    std::string big(5000, 'q');
    char* c = macro_string_save(big.c_str(), 5000);  // a block of its own
    EXPECT_EQ(std::string(c), big);
    EXPECT_EQ(pool_stats.macro_string_blocks, after_full + 1 + 3);
    char* d = macro_string_save("y", 1);  // the current block goes on
    EXPECT_EQ(d, b + 2);
}

TEST(NameLists, AddNameKeepsOneEntryPerText) {
    name_entry* list = nullptr;
    name_entry* a = add_name(&list, "inc");
    name_entry* b = add_name(&list, "sys");
    EXPECT_EQ(add_name(&list, "inc"), a);
    EXPECT_EQ(list, a);
    EXPECT_EQ(a->next_entry, b);
    EXPECT_EQ(b->next_entry, nullptr);
    EXPECT_STREQ(b->text, "sys");
    EXPECT_NE(add_name(&list, "INC"), a);  // exact comparison
}
