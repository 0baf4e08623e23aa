// The growable line buffers and the macro_strings pool of source input:
// growth by doubling with every pointer moved, the bound on growth, in-place
// replacement, and the block accounting of macro_strings.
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
