// nerak's file globs and line fingerprints: what a --suppress glob matches
// of a path, and what a fingerprint keeps and what it tells apart.
#include <gtest/gtest.h>

#include "nerak/finding_filter.h"
#include "nerak/fingerprints.h"

using namespace nerak;

TEST(Globs, StarsStayInADirectoryDoubleStarsCross) {
    struct {
        const char* glob;
        const char* path;
        bool match;
    } cases[] = {
        {"t.c", "t.c", true},          {"t.c", "a/t.c", false},        {"*.c", "t.c", true},
        {"*.c", "a/t.c", false},       {"*", "", true},                {"a/*", "a/b/c.h", false},
        {"**", "a/b/c.h", true},       {"**", "", true},               {"**.h", "a/b/c.h", true},
        {"**/c.h", "c.h", true},       {"**/c.h", "a/b/c.h", true},    {"**/c.h", "a/bc.h", false},
        {"a/**/c.h", "a/c.h", true},   {"a/**/c.h", "a/x/y/c.h", true}, {"a/**/c.h", "b/a/c.h", false},
        {"?.c", "t.c", true},          {"?.c", "/.c", false},          {"?.c", "tt.c", false},
        {"*t*", "at", true},           {"*.c", "t.cc", false},         {"../**", "../x/y.c", true},
    };
    for (auto& c : cases) EXPECT_EQ(glob_match(c.glob, c.path), c.match) << c.glob << " " << c.path;
}

TEST(LineFingerprints, SameLineTextAnywhereDifferentRuleOrFileApart) {
    std::string a = line_fingerprint("P1-188", "t.c", "    a == 1;");
    EXPECT_EQ(a.size(), 16u);
    EXPECT_EQ(a, line_fingerprint("P1-188", "t.c", "a == 1;\t\r"));
    EXPECT_NE(a, line_fingerprint("P1-189", "t.c", "a == 1;"));
    EXPECT_NE(a, line_fingerprint("P1-188", "u.c", "a == 1;"));
    EXPECT_NE(a, line_fingerprint("P1-188", "t.c", "a ==  1;"));
    // The pieces are kept apart: moving bytes from one to the next changes it.
    EXPECT_NE(line_fingerprint("P1-1", "8t.c", "x"), line_fingerprint("P1-18", "t.c", "x"));
}
