// In-source suppressions: the reading of ignore comments and pragma names,
// and what finding_suppressed answers after the preprocessor has read a
// unit with the recording on (pragmas acting in reading order across an
// include, `.sw` and `+sw` ending them, comments on a finding's line or
// alone on the line before it).  The preprocessor runs in a forked child,
// as a pass1 run empties the heap and the tables other tests share.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "common/heap.h"
#include "common/paths.h"
#include "pass1/driver/state_reset.h"
#include "pass1/preproc/lexer.h"
#include "pass1/preproc/line_processing.h"
#include "pass1/preproc/source_input.h"
#include "pass1/report/message_ids.h"
#include "pass1/report/output_handles.h"
#include "pass1/report/suppressions.h"
#include "pass1/report/warning_switches.h"
#include "as_process.h"

using namespace pass1;

namespace {

// Joins the targets with single blanks: a target with a switch (sw >= 0) gives the switch's name,
// any other gives "P1-" and its number without leading zeros. P1-046 in a comment therefore reads
// back as "P1-46", and an empty list gives "".
std::string described(const std::vector<suppress_target>& targets) {
    std::string s;
    for (auto& t : targets) {
        if (!s.empty()) s += ' ';
        s += t.sw >= 0 ? std::string(warning_switches[t.sw].name) : "P1-" + std::to_string(t.message);
    }
    return s;
}

}  // namespace

TEST(IgnoreComment, WhatTheCommentsSay) {
    reset_warning_switches();
    // An ignore of true with no targets means every message, as a bare comment asks. A comment
    // whose names are all unknown must give false instead: true with its empty list would read as
    // "ignore everything".
    struct {
        const char* text;  // after the comment's opening
        bool ignore;
        const char* targets;
    } cases[] = {
        {" nerak: ignore */", true, ""},
        {"nerak:ignore*/", true, ""},
        {" nerak: ignore amb, nus */ int x;", true, "amb nus"},
        {" nerak: ignore AMB,sig", true, "amb sig"},  // a // comment or one that goes on
        {" nerak: ignore par use */", true, "P1-185 P1-57 P1-107"},  // DOS names
        {" nerak: ignore rch */", true, "unr"},
        {" nerak: ignore P1-046 p1-189 */", true, "P1-46 P1-189"},
        {" nerak: ignore bogus P1-999 P1-x */", false, ""},  // names, none known: nothing
        {" nerak: ignore amb bogus */", true, "amb"},
        {" nerak: ignores */", false, ""},
        {" nerak ignore */", false, ""},
        {" Nerak: ignore */", false, ""},
        {" see nerak: ignore */", false, ""},
        {" nerak: ignore */ amb */", true, ""},  // the names end with the comment
    };
    for (auto& c : cases) {
        // A fresh list for each case, so names read from one comment cannot show up in the next.
        // The end pointer is passed because the text need not hold a closing mark.
        std::vector<suppress_target> targets;
        bool ignore = read_ignore_comment(c.text, c.text + std::strlen(c.text), &targets);
        EXPECT_EQ(ignore, c.ignore) << c.text;
        if (ignore) {
            EXPECT_EQ(described(targets), c.targets) << c.text;
        }
    }
}

TEST(Suppressions, NothingRecordedSuppressesNothing) {
    reset_suppressions();
    EXPECT_FALSE(finding_suppressed(189, sw_amb, "t.c", 1));
    EXPECT_FALSE(finding_suppressed(189, sw_amb, nullptr, 0));
}

namespace {

// Writes into the current directory, which in_child has made a scratch one. A failed ASSERT leaves
// only this function; the caller runs on, but the failure stays recorded and turns the child's
// exit code to 1.
void write_file(const char* name, const std::string& text) {
    int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, text.data(), text.size()), ssize_t(text.size()));
    close(fd);
}

// The preprocessor over t.c as a checking run reads it, with suppressions
// recorded.
void preprocess_recorded() {
    // The reset goes first, so that the text buffer, the input state and the output handle set up
    // after it are not lost to it.
    reset_pass1_state();
    lexer.lexer_text = static_cast<char*>(heap_calloc(2048, 1));
    source_input_init();
    outputs.diagnostics = 2;
    start_suppression_recording();
    int handle = dos_open("t.c", O_RDONLY);
    ASSERT_GE(handle, 0);
    // The name entered here is the one the tests later pass to finding_suppressed for findings in
    // the main file.
    push_source(handle, add_name(&src.included_files, "t.c"), 0);
    // Reads at least one line before testing for the end. The tests ask their questions after this
    // loop, when the whole unit, headers included, has been read.
    do next_line();
    while (!src.end_of_input);
}

// Runs body in a child process inside its own scratch directory. Expectations that fail in the
// child are not counted in the parent, so the exit code carries the result: 0 for success, 1 for a
// failed expectation, 2 when the directory could not be made or entered.
template <typename Body>
void in_child(Body body) {
    EXPECT_EXIT(as_process([&] {
                    char dir[] = "/tmp/nerak-suppress-XXXXXX";
                    if (!mkdtemp(dir) || chdir(dir) != 0) std::exit(2);
                    body();
                    // A failed ASSERT in body returns to this point, so the directory is still
                    // removed before the exit code is chosen. The path is absolute and stays valid
                    // after the chdir.
                    std::filesystem::remove_all(dir);
                    std::exit(::testing::Test::HasFailure() ? 1 : 0);
                }),
                ::testing::ExitedWithCode(0), "");
}

}  // namespace

TEST(Suppressions, PragmasActInReadingOrder) {
    in_child([] {
        write_file("h.h",
                   "int h1;\n"               // 1: after the -nus of t.c
                   "#pragma warn .nus\n"     // 2
                   "int h3;\n");             // 3
        write_file("t.c",
                   "int a;\n"                // 1
                   "#pragma warn -nus -amb\n"// 2
                   "int b;\n"                // 3
                   "#include \"h.h\"\n"      // 4
                   "int c;\n"                // 5: the header's .nus holds
                   "#pragma warn -use\n"     // 6: Borland's name: 57 and 107
                   "int d;\n"                // 7
                   "#pragma warn +amb\n"     // 8
                   "int e;\n"                // 9
                   "#pragma warning(disable:4101)\n"  // 10: another pragma
                   "#pragma warnx -sig\n"    // 11: not warn as a word
                   "#pragma warn -xyz -pia\n"// 12: unknown names change nothing
                   "int f;\n");              // 13
        preprocess_recorded();
        struct {
            const char* file;
            int line, msg, sw;
            bool suppressed;
        } cases[] = {
            {"t.c", 1, 57, sw_nus, false},  {"t.c", 3, 57, sw_nus, true},
            {"t.c", 3, 185, sw_nus, true},  {"t.c", 3, 189, sw_amb, true},
            {"t.c", 3, 186, sw_sig, false}, {"t.c", 3, 46, sw_none, false},
            {"h.h", 1, 107, sw_nus, true},  {"h.h", 3, 107, sw_nus, false},
            {"h.h", 3, 189, sw_amb, true},  {"t.c", 5, 57, sw_nus, false},
            {"t.c", 7, 57, sw_nus, true},   {"t.c", 7, 107, sw_nus, true},
            {"t.c", 7, 58, sw_nus, false},  {"t.c", 7, 189, sw_amb, true},
            {"t.c", 9, 189, sw_amb, false}, {"t.c", 13, 186, sw_sig, false},
            {"t.c", 13, 107, sw_nus, true}, {"x.c", 3, 189, sw_amb, false},
        };
        for (auto& c : cases)
            EXPECT_EQ(finding_suppressed(c.msg, c.sw, c.file, c.line), c.suppressed)
                << c.file << "(" << c.line << ") " << c.msg;
    });
}

TEST(Suppressions, CommentsCoverTheirLineAndAloneTheNext) {
    in_child([] {
        write_file("t.c",
                   "int a; /* nerak: ignore */\n"          // 1
                   "int b;\n"                              // 2: not alone above
                   "  /* nerak: ignore amb */  \n"         // 3
                   "int c;\n"                              // 4
                   "int d;\n"                              // 5
                   "// nerak: ignore P1-046\n"             // 6
                   "int e; // nerak: ignore nus\n"         // 7
                   "/* nerak: ignore\n"                    // 8
                   "   over lines */\n"                    // 9
                   "int f;\n"                              // 10
                   "/* nerak: ignore */ int g;\n"          // 11
                   "int h;\n"                              // 12
                   "/* nerak: ignore bogus */\n"           // 13
                   "int i;\n"                              // 14
                   "char *s = \"/* nerak: ignore */\";\n"  // 15
                   "#if 0\n"                               // 16
                   "/* nerak: ignore */\n"                 // 17
                   "#endif\n"                              // 18
                   "int j;\n"                              // 19
                   "#include \"none.h\" /* nerak: ignore */\n" // 20
                   "int k;\n");                            // 21
        preprocess_recorded();
        struct {
            int line, msg, sw;
            bool suppressed;
        } cases[] = {
            {1, 46, sw_none, true},     {1, 189, sw_amb, true},    {2, 189, sw_amb, false},
            {3, 189, sw_amb, true},     {4, 189, sw_amb, true},    {4, 57, sw_nus, false},
            {5, 189, sw_amb, false},    {7, 46, sw_none, true},    {7, 55, sw_none, false},
            {7, 57, sw_nus, true},      {7, 189, sw_amb, false},   {8, 46, sw_none, true},
            {9, 46, sw_none, true},     {10, 46, sw_none, true},   {11, 46, sw_none, true},
            {12, 46, sw_none, false},   {14, 46, sw_none, false},  {16, 46, sw_none, false},
            {19, 46, sw_none, false},   {20, 134, sw_none, true},  {21, 46, sw_none, false},
        };
        for (auto& c : cases)
            EXPECT_EQ(finding_suppressed(c.msg, c.sw, "t.c", c.line), c.suppressed) << c.line << " " << c.msg;
    });
}

TEST(Suppressions, NotRecordingLeavesNothing) {
    in_child([] {
        write_file("t.c", "#pragma warn -amb\nint a; /* nerak: ignore */\n");
        // The same steps as preprocess_recorded, except that recording is never started.
        reset_pass1_state();
        lexer.lexer_text = static_cast<char*>(heap_calloc(2048, 1));
        source_input_init();
        outputs.diagnostics = 2;
        int handle = dos_open("t.c", O_RDONLY);
        ASSERT_GE(handle, 0);
        push_source(handle, add_name(&src.included_files, "t.c"), 0);
        do next_line();
        while (!src.end_of_input);
        EXPECT_TRUE(suppressions.files.empty());
        EXPECT_TRUE(suppressions.events.empty());
        EXPECT_FALSE(finding_suppressed(46, sw_none, "t.c", 2));
    });
}

// Many pragmas and comments, and a lookup for every line: each lookup
// halves its way to the records of its line instead of walking them all.
TEST(Suppressions, ManyRecordsAreLookedUpQuickly) {
    in_child([] {
        std::string text;
        const int n = 40000;
        for (int i = 0; i < n; i++)
            text += i % 2 ? "#pragma warn +amb\nint a; /* nerak: ignore nus */\n" : "#pragma warn -amb\nint b;\n";
        write_file("t.c", text);
        preprocess_recorded();
        int amb = 0, nus = 0;
        for (int line = 1; line <= 2 * n; line++) {
            amb += finding_suppressed(189, sw_amb, "t.c", line);
            nus += finding_suppressed(57, sw_nus, "t.c", line);
        }
        // -amb on lines 1, 5, 9, ...: lines 2 and 3 of each four are off.
        EXPECT_EQ(amb, n);
        // Only the fourth line of each four has a nus comment, and code stands before it, so the
        // next line is not covered: 80000 / 4 = 20000.
        EXPECT_EQ(nus, n / 2);
        EXPECT_TRUE(finding_suppressed(189, sw_amb, "t.c", 2));
        EXPECT_FALSE(finding_suppressed(189, sw_amb, "t.c", 4));
        EXPECT_TRUE(finding_suppressed(57, sw_nus, "t.c", 4));
    });
}
