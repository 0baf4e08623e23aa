// The `#` operator on raw arguments, and the bound the expander sizes its
// text by: no argument, however odd its bytes, may stringize longer.
#include <gtest/gtest.h>
#include <random>
#include <string>

#include "pass1/preproc/macro_expand.h"
#include "pass1/preproc/source_input.h"
#include "pass1/preproc/stringize.h"

using namespace pass1;

namespace {

std::string stringized(const std::string& raw) {
    line_buffer out;
    buffer_open(&out, 128);
    stringize(raw.data(), int32_t(raw.size()), &out);
    std::string s(out.base, size_t(out.end - out.base));
    buffer_close(&out);
    return s;
}

TEST(Stringize, Forms) {
    const struct {
        const char* raw;
        const char* out;
    } cases[] = {
        {" a  \"b\\n\"   c ", "\"a \\\"b\\\\n\\\" c\""},
        {"", "\"\""},
        {"  \t ", "\"\""},
        {"x\r\n  y", "\"x y\""},
        {"x\n\t y", "\"x y\""},          // any mix of blanks and LF is one space
        {"x \t\n\n\ty\t", "\"x y\""},
        {"\n\tx", "\"x\""},
        {"'\"'", "\"'\\\"'\""},
        {"a\\b", "\"a\\b\""},              // outside a literal a backslash stays single
        {"\"a\\\\b\"", "\"\\\"a\\\\\\\\b\\\"\""},
        {"\"it's\"", "\"\\\"it's\\\"\""},  // a ' inside a string opens nothing
        {"\"a   b\"", "\"\\\"a   b\\\"\""},  // a literal keeps its blanks
        {"' '  x", "\"' ' x\""},
        {"\"\t\f\"", "\"\\\"\\011\\014\\\"\""},
        {"a\fb\v", "\"a\\014b\""},
        {"\x7f\x80\xff", "\"\\177\\200\\377\""},
        {"\r\n a \r\n", "\"a\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(stringized(c.raw), c.out);
    }
}

TEST(Stringize, LineBreaksAskForALineMarker) {
    src.resync_pending = 0;
    stringized("a b");
    EXPECT_EQ(src.resync_pending, 0);
    stringized("a\r\nb");
    EXPECT_EQ(src.resync_pending, 1);
    src.resync_pending = 0;
}

TEST(Stringize, BoundHoldsForEveryArgument) {
    // Runs of form feeds and vertical tabs are the case a bound that counted
    // every blank run as 1 got wrong.
    const std::string special[] = {std::string(3000, '\f'), "a\v\v\v\vb", "\f \f \f",
                                   std::string(2000, '"'), std::string(1000, '\\'),
                                   "\"" + std::string(1000, '\\') + "\"", "\r\r\r\n\n\n"};
    for (const auto& raw : special)
        EXPECT_LE(int32_t(stringized(raw).size()), stringized_bound(raw.data(), int32_t(raw.size())));
    std::mt19937 random(12345);
    const char alphabet[] = " \t\r\n\f\v\x1a\"'\\ab\x7f\x80";
    for (int round = 0; round < 2000; round++) {
        std::string raw;
        int length = int(random() % 40);
        for (int k = 0; k < length; k++) raw += alphabet[random() % (sizeof alphabet - 1)];
        SCOPED_TRACE(round);
        EXPECT_LE(int32_t(stringized(raw).size()), stringized_bound(raw.data(), int32_t(raw.size())));
    }
    EXPECT_EQ(stringized_bound(" a  \"b\\n\"   c ", 14), 2 + 1 + 1 + 2 + 1 + 2 + 1 + 2 + 1 + 1);
}

}  // namespace
