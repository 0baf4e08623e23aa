// The manual page and the usage text made from a program's manual table:
// exact bytes for a small page whose texts need every roff escape.
#include <gtest/gtest.h>
#include <string>

#include "common/manual.h"

namespace {

using nerak_manual::entry;
using nerak_manual::page;
using nerak_manual::section;

const entry options[] = {
    {"-x", "turn x on"},
    {".dot", "a back\\slash"},
    {nullptr, nullptr},
};
const section sections[] = {
    {"OPTIONS", "Before the options.", options, true},
    {"FILES", nullptr, nullptr, false},
    {nullptr, nullptr, nullptr, false},
};
const page sample = {"cc2-z9", "a tool - small", "cc2-z9 [-x] FILE", "First.\n\n.Second", sections};

TEST(Manual, RoffPage) {
    EXPECT_EQ(nerak_manual::roff_page(sample, "2027-01-04", "1.2.3"),
              ".TH CC2-Z9 1 \"2027-01-04\" \"Nerak 1.2.3\" \"User Commands\"\n"
              ".SH NAME\ncc2\\-z9 \\- a tool \\- small\n"
              ".SH SYNOPSIS\n.nf\ncc2\\-z9 [\\-x] FILE\n.fi\n"
              ".SH DESCRIPTION\n.PP\nFirst.\n.PP\n\\&.Second\n"
              ".SH OPTIONS\n.PP\nBefore the options.\n"
              ".TP\n.B \\-x\nturn x on\n"
              ".TP\n.B \\&.dot\na back\\eslash\n"
              ".SH FILES\n");
}

// The terms stand in a column of 20 and their texts from column 22: a
// term that leaves no two blanks before it puts its text on the next line.
TEST(Manual, UsageTextColumns) {
    const entry terms[] = {
        {"-a", "short term"},
        {"-b123456789abcdefg", "a term of 18 characters still fits"},
        {"-c123456789abcdefgh", "one of 19 does not"},
        {nullptr, nullptr},
    };
    const section usage_sections[] = {
        {"OPTIONS", nullptr, terms, true},
        {"FILES", "Not in the usage.", nullptr, false},
        {nullptr, nullptr, nullptr, false},
    };
    const page p = {"tool", "a tool", "tool [-a] FILE", "Described.", usage_sections};
    EXPECT_EQ(nerak_manual::usage_text(p),
              "usage: tool [-a] FILE\n"
              "a tool\n"
              "\n"
              "options:\n"
              "  -a                  short term\n"
              "  -b123456789abcdefg  a term of 18 characters still fits\n"
              "  -c123456789abcdefgh\n"
              "                      one of 19 does not\n");
}

}  // namespace
