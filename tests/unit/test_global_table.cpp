// pass2's global table: the bucket hash that orders the reports, lookups
// through the name index as the table grows, and the end of the run when
// the heap is exhausted.
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "common/heap.h"
#include "common/pools.h"
#include "pass2/global_table.h"
#include "pass2/name_index.h"
#include "pass2/run.h"
#include "as_process.h"
#include "fresh_heap.h"

using namespace pass2;

namespace {

global_symbol* enter(const std::string& name) { return enter_global(name.c_str(), index_hash(name.c_str())); }

}  // namespace

// The hash is h = h * 4 + c per character, kept to 16 bits, then masked with 0x7FFF and taken
// modulo 1021. For eight 'z' the full sum 2665090 wraps to 43650, the mask leaves 10882, and the
// remainder is 672.
TEST(GlobalTable, BucketHashIsTimesFourPlusSignedCharacter) {
    EXPECT_EQ(global_bucket(""), 0);
    EXPECT_EQ(global_bucket("a"), 97);
    EXPECT_EQ(global_bucket("ab"), (97 * 4 + 98) % 1021);
    EXPECT_EQ(global_bucket("\xff"), 0x7FFF % 1021);  // -1 masked with 0x7FFF
    // 16-bit wrapping: eight 'z' overflow 16 bits (h = 43650).
    EXPECT_EQ(global_bucket("zzzzzzzz"), 672);
    // The running values are 109, 533, 2237 and 9058, and 9058 - 8 * 1021 is 890.
    EXPECT_EQ(global_bucket("main"), 890);
}

TEST(GlobalTable, NewNamesKeepTheirBucketAndOrderAndAreFoundAgain) {
    reset_global_table();
    global_symbol* ae = enter("ae");
    global_symbol* ba = enter("ba");  // same bucket as "ae"
    ASSERT_EQ(global_bucket("ae"), global_bucket("ba"));
    EXPECT_EQ(ba->bucket, global_bucket("ae"));
    ASSERT_EQ(global_count(), 2u);
    EXPECT_EQ(global_at(0), ae);
    EXPECT_EQ(global_at(1), ba);
    EXPECT_EQ(enter("ae"), ae);
    EXPECT_EQ(ae->line, 0);
    EXPECT_STREQ(ae->name, "ae");
}

TEST(GlobalTable, ManyNamesStayFindableAsTheIndexGrows) {
    reset_global_table();
    const int n = 100000;
    std::vector<global_symbol*> made;
    for (int i = 0; i < n; i++) made.push_back(enter("name" + std::to_string(i)));
    for (int i = 0; i < n; i++) ASSERT_EQ(enter("name" + std::to_string(i)), made[size_t(i)]) << i;
    // Names that fit inside the record, just do not, and are as long as a
    // record line may be.
    for (size_t length : {27, 28, 60000}) {
        std::string name(length, 'q');
        global_symbol* s = enter(name);
        EXPECT_EQ(s->name, name);
        EXPECT_EQ(enter(name), s);
    }
    EXPECT_EQ(global_count(), uint32_t(n) + 3);
}

TEST(GlobalTable, ReservingKeepsNamesFindableAndAReservationTheHeapCannotGiveIsLeftOut) {
    EXPECT_EXIT(
        as_process([&] {
            heap_init(4u << 20);
            pools_reset();
            install_heap_handler();
            reset_global_table();
            std::vector<global_symbol*> made;
            for (int i = 0; i < 3000; i++) made.push_back(enter("early" + std::to_string(i)));
            expect_globals(20000);       // moves the 3000 over
            expect_globals(100000000);   // far past the 4 MiB heap: no end of the run
            for (int i = 0; i < 20000; i++) enter("late" + std::to_string(i));
            for (int i = 0; i < 3000; i++)
                if (enter("early" + std::to_string(i)) != made[size_t(i)]) std::_Exit(2);
            std::_Exit(global_count() == 23000 ? 0 : 3);
        }),
        ::testing::ExitedWithCode(0), "");
}

// Each doubling takes the new table's pages and gives back the old ones:
// the heap then holds the pages of the final table and nothing more.
namespace {
std::vector<std::string> index_names;
const char* index_name(uint32_t number) { return index_names[number].c_str(); }
}  // namespace

TEST(NameIndex, GrowingKeepsOnlyTheFinalTablesPages) {
    in_fresh_heap(8u << 20, [] {
        static name_index index;
        index.key_of = index_name;
        index_reset(&index);
        for (uint32_t i = 0; i < 5 * index_page_slots; i++) index_names.push_back("n" + std::to_string(i));
        int32_t before = heap_live_blocks();
        for (uint32_t i = 0; i < index_names.size(); i++) index_insert(&index, i, index_hash(index_name(i)));
        EXPECT_EQ(index.capacity, 16 * index_page_slots);
        EXPECT_EQ(heap_live_blocks() - before, 16);
        for (uint32_t i = 0; i < index_names.size(); i++)
            ASSERT_EQ(index_find(&index, index_name(i), index_hash(index_name(i))), i);
        EXPECT_EQ(index_find(&index, "absent", index_hash("absent")), index_none);
    });
}

TEST(GlobalTable, FileNamesAreSavedOnce) {
    reset_global_table();
    const char* a = intern_file_name("a.c");
    EXPECT_EQ(intern_file_name("a.c"), a);
    EXPECT_NE(intern_file_name("b.c"), a);
    std::string long_name(5000, 'x');
    EXPECT_EQ(std::string(save_string(long_name.c_str())), long_name);
}

TEST(GlobalTable, ExhaustedHeapEndsTheRunWithItsMessage) {
    EXPECT_EXIT(
        as_process([&] {
            heap_init(1u << 20);
            pools_reset();
            install_heap_handler();
            reset_global_table();
            for (int i = 0;; i++) enter("symbol_" + std::to_string(i));
        }),
        ::testing::ExitedWithCode(1), "^Too many symbols! Out of memory\r\n$");
}
