// The predefined macros' text: __DATE__ as "Mmm dd yyyy" with the day padded
// by a blank, __TIME__ as "hh:mm:ss", both string literals of one moment
// that is read at the first use and kept; __LINE__ and __FILE__ from the
// position of the input.
#include <chrono>
#include <cstring>
#include <ctime>
#include <gtest/gtest.h>
#include <string>
#include <thread>

#include "pass1/preproc/macro_expand.h"
#include "pass1/preproc/macros.h"
#include "pass1/preproc/source_input.h"
#include "pass1/preproc/special_macros.h"

using namespace pass1;

namespace {

class SpecialMacros : public ::testing::Test {
protected:
    char file_name[16] = "dir\\x.c";
    name_entry file = {nullptr, file_name};
    void SetUp() override {
        reset_macros();
        reset_macro_expansion();
        define_special_macros();
    }
    void TearDown() override {
        reset_macros();
        reset_macro_expansion();
        src.current_file = nullptr;
        src.line_count = 0;
    }
    static std::string text_of(const char* name) {
        macro* m = macro_lookup(name, int(std::strlen(name)), false);
        EXPECT_NE(m, nullptr);
        return m ? special_text(m, nullptr) : "";
    }
};

// The local time formatted in the C locale, as a string literal.
std::string now_as(const char* format) {
    std::time_t t = std::time(nullptr);
    char text[64];
    std::strftime(text, sizeof text, format, std::localtime(&t));
    return std::string("\"") + text + "\"";
}

TEST_F(SpecialMacros, DateAndTimeFormats) {
    std::string date_before = now_as("%b %e %Y"), time_before = now_as("%H:%M:%S");
    std::string date = text_of("__DATE__"), clock = text_of("__TIME__");
    std::string date_after = now_as("%b %e %Y"), time_after = now_as("%H:%M:%S");
    EXPECT_TRUE(date == date_before || date == date_after) << date;
    EXPECT_TRUE(clock == time_before || clock == time_after) << clock;
    ASSERT_EQ(date.size(), 13u);  // "Jan  5 2024" in quotes
    ASSERT_EQ(clock.size(), 10u);
}

TEST_F(SpecialMacros, TheMomentIsReadOnceAndKept) {
    std::string first = text_of("__TIME__");
    // Wait for the clock to move on to the next second.
    for (int k = 0; k < 30 && now_as("%H:%M:%S") == first; k++)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_NE(now_as("%H:%M:%S"), first);
    EXPECT_EQ(text_of("__TIME__"), first);
    reset_macro_expansion();  // a fresh run reads the clock again
    EXPECT_NE(text_of("__TIME__"), first);
}

TEST_F(SpecialMacros, LineAndFileComeFromTheInput) {
    src.current_file = &file;
    src.line_count = 1234;
    EXPECT_EQ(text_of("__LINE__"), "1234");
    EXPECT_EQ(text_of("__FILE__"), "\"dir\\x.c\"");  // backslashes are not doubled
}

}  // namespace
