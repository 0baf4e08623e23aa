// The report core: line layout, wrapping at 79 columns, report_mode and
// file-kind filtering, the limits and their exit codes, and the -w syntax.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "pass1/preproc/if_conditions.h"
#include "pass1/preproc/source_input.h"
#include "pass1/report/diagnostics.h"
#include "pass1/report/report_context.h"
#include "pass1/report/settings.h"
#include "as_process.h"
#include "diag_capture.h"

using namespace pass1;

namespace {

class Diagnostics : public ReportedTest {
protected:
    void SetUp() override {
        ReportedTest::SetUp();
        src.file_kind = 0;
        if_eval.if_mode = 0;
    }
};

TEST_F(Diagnostics, LineLayoutForEachKind) {
    report(msg::declared_but_not_used, "x");
    report_at(12, msg::missing_semicolon);
    lexer.token_line = 0;
    report(msg::declaration_syntax);         // no line number when it is 0
    src.current_file = nullptr;
    diag_warning_text_at(3, "plain %d", 5);  // no file name before a file is open
    EXPECT_EQ(written(),
              "  Warning t.c(7): 'x' declared but not used\r\n"
              "Error t.c(12): missing ';'\r\n"
              "Error t.c: declaration syntax\r\n"
              "  Warning (3): plain 5\r\n");
    EXPECT_EQ(diag.report_count, 4);
    EXPECT_EQ(diag.error_count, 2);
}

TEST_F(Diagnostics, ConditionSuffixAndFlag) {
    if_eval.if_mode = 8;
    diag.cond_diag_seen = 0;
    diag_error_text("cast or sizeof not allowed");
    if_eval.if_mode = 5;
    report(msg::expression_syntax);
    EXPECT_EQ(written(),
              "Error t.c(7): cast or sizeof not allowed in #elif\r\n"
              "Error t.c(7): expression syntax in #if\r\n");
    EXPECT_EQ(diag.cond_diag_seen, 1);
}

TEST_F(Diagnostics, ConditionFlagIsSetEvenWhenNothingIsPrinted) {
    settings.report_mode = 1;
    if_eval.if_mode = 5;
    report(msg::expression_syntax);
    EXPECT_EQ(diag.cond_diag_seen, 1);
    EXPECT_EQ(written(), "");
}

// "Error t.c(7): " is 14 characters; pad the message to reach a given length.
std::string message_for_line_length(int total_with_crlf) {
    std::string m(total_with_crlf - 14 - 2, 'a');
    m[m.size() / 2] = ' ';
    return m;
}

TEST_F(Diagnostics, SeventyNineBytesAreNotWrapped) {
    std::string m = message_for_line_length(79);
    diag_error_text("%s", m.c_str());
    EXPECT_EQ(written(), "Error t.c(7): " + m + "\r\n");
}

TEST_F(Diagnostics, EightyBytesWrapAtTheLastBlankBeforeColumn79) {
    std::string m = message_for_line_length(80);
    diag_error_text("%s", m.c_str());
    std::string line = "Error t.c(7): " + m;
    size_t blank = line.rfind(' ');
    std::string expected = line.substr(0, blank) + "\r\n\t" + line.substr(blank + 1) + "\r\n";
    EXPECT_EQ(written(), expected);
}

TEST_F(Diagnostics, OnlyOneBreakIsMade) {
    std::string m;
    for (int i = 0; i < 30; i++) m += "word ";
    diag_error_text("%s", m.c_str());
    std::string w = written();
    EXPECT_EQ(w.find("\r\n\t"), w.rfind("\r\n\t"));
    EXPECT_LT(w.find("\r\n\t"), 79u);
}

TEST_F(Diagnostics, NoWrapKeepsLongLines) {
    settings.no_wrap = 1;
    std::string m = message_for_line_length(120);
    diag_error_text("%s", m.c_str());
    EXPECT_EQ(written(), "Error t.c(7): " + m + "\r\n");
}

TEST_F(Diagnostics, OverlongMessageIsCutAndStillEndsInCrLf) {
    settings.no_wrap = 1;
    std::string m(1000, 'x');
    diag_error_text("%s", m.c_str());
    std::string w = written();
    EXPECT_EQ(w.size(), 255u);
    EXPECT_EQ(w.substr(w.size() - 2), "\r\n");
    EXPECT_EQ(w.substr(0, 14), "Error t.c(7): ");
}

// Messages are formatted as printf would, whichever way they are written.
TEST_F(Diagnostics, MessagesFormatAsPrintfWould) {
    settings.no_wrap = 1;
    diag_error_text("\"%s\" is multiply included", "a.h");
    diag_error_text("%d%% of %s", 7, "x");
    diag_error_text("%d and %d", -2147483647 - 1, 0);
    diag_error_text("[%s]", static_cast<const char*>(nullptr));
    diag_error_text("no conversion");
    diag_error_text("%5d|%x|%c", 42, 42, 'c');
    EXPECT_EQ(written(),
              "Error t.c(7): \"a.h\" is multiply included\r\n"
              "Error t.c(7): 7% of x\r\n"
              "Error t.c(7): -2147483648 and 0\r\n"
              "Error t.c(7): [(null)]\r\n"
              "Error t.c(7): no conversion\r\n"
              "Error t.c(7):    42|2a|c\r\n");
    // A message longer than the line is cut at the line's room.
    capture.clear();
    std::string long_name(300, 'n');
    diag_error_text("%s and %d", long_name.c_str(), 5);
    EXPECT_EQ(written(), "Error t.c(7): " + long_name.substr(0, 239) + "\r\n");
}

TEST_F(Diagnostics, ReportModesFilterButStillCount) {
    settings.report_mode = 2;
    report(msg::declared_but_not_used, "x");
    report(msg::missing_semicolon);
    settings.report_mode = 1;
    report(msg::missing_semicolon);
    EXPECT_EQ(written(), "Error t.c(7): missing ';'\r\n");
    EXPECT_EQ(diag.report_count, 3);
    EXPECT_EQ(diag.error_count, 2);
}

TEST_F(Diagnostics, FileKindFilterDropsWithoutCounting) {
    src.file_kind = 2;  // "shd" is off by default
    report(msg::declared_but_not_used, "x");
    EXPECT_EQ(diag.report_count, 0);
    src.file_kind = 1;  // "hdr" is on by default
    report(msg::declared_but_not_used, "y");
    warning_option("-hdr", "pass1");
    report(msg::declared_but_not_used, "z");
    src.file_kind = 2;
    report(msg::missing_semicolon);  // errors are never filtered
    EXPECT_EQ(diag.report_count, 2);
    EXPECT_EQ(written(), "  Warning t.c(7): 'y' declared but not used\r\nError t.c(7): missing ';'\r\n");
}

// Kind and guarding switch come from the catalogue; the caller names the
// switch of a shared entry and the kind of an entry that can be either.
TEST_F(Diagnostics, ReportsByNameTakeKindAndSwitchFromTheCatalogue) {
    report(msg::struct_passed_by_value);  // guarded by stv, on by default
    warning_option("-stv", "pass1");
    report(msg::struct_passed_by_value);
    report_switched(sw_fbr, msg::statement_needs_brace, "for");  // fbr is off by default
    report_switched_at(9, sw_wbr, msg::statement_needs_brace, "while");
    warning_option("wbr", "pass1");
    report_switched_at(9, sw_wbr, msg::statement_needs_brace, "while");
    report_as(msg_warning, msg::missing_brace);
    report_as_at(4, msg_error, msg::missing_brace);
    EXPECT_EQ(written(),
              "  Warning t.c(7): struct/union passed by value\r\n"
              "  Warning t.c(9): statement after 'while' should have '{'\r\n"
              "  Warning t.c(7): missing '}'\r\n"
              "Error t.c(4): missing '}'\r\n");
    EXPECT_EQ(diag.report_count, 4);  // a switched-off warning is not counted
    EXPECT_EQ(diag.error_count, 1);
}

// Before the driver installs its hooks the report layer stands alone: no
// file, no line but the one given, no #if or function.
TEST_F(Diagnostics, WithoutHooksALineNamesOnlyWhatItIsGiven) {
    set_report_context({});
    report(msg::missing_semicolon);
    report_at(5, msg::missing_semicolon);
    connect_report_context();
    EXPECT_EQ(written(), "Error : missing ';'\r\nError (5): missing ';'\r\n");
}

// -M silences the run and an internal error forces its line out; both
// override the setting without changing it.
TEST_F(Diagnostics, ForcedModesOverrideTheSetting) {
    silence_reports();
    report(msg::missing_semicolon);
    EXPECT_EQ(current_report_mode(), 1);
    EXPECT_EQ(settings.report_mode, 0);
    EXPECT_EQ(written(), "");
    EXPECT_EQ(diag.error_count, 1);
}

TEST_F(Diagnostics, ErrorLimitExitsWith167AfterTheLine) {
    settings.error_limit = 2;
    EXPECT_EXIT(as_process([&] { report(msg::missing_semicolon); report(msg::missing_semicolon); std::exit(0); }),
                ::testing::ExitedWithCode(167), "");
}

TEST_F(Diagnostics, WarningLimitExitsWith168) {
    settings.warning_limit = 3;
    EXPECT_EXIT(as_process([&] { for (int i = 0; i < 3; i++) report(msg::declared_but_not_used, "x"); std::exit(0); }),
                ::testing::ExitedWithCode(168), "");
}

TEST_F(Diagnostics, ZeroMeansNoLimit) {
    settings.error_limit = 0;
    settings.warning_limit = 0;
    for (int i = 0; i < 100; i++) {
        report(msg::declared_but_not_used, "x");
        report(msg::missing_semicolon);
    }
    EXPECT_EQ(diag.report_count, 200);
}

TEST_F(Diagnostics, ErrorOnlyModeTestsTheWarningLimitAtTheNextError) {
    settings.report_mode = 2;
    for (int i = 0; i < 60; i++) report(msg::declared_but_not_used, "x");  // suppressed, counted, no test
    EXPECT_EQ(diag.report_count, 60);
    EXPECT_EXIT(as_process([&] { report(msg::missing_semicolon); std::exit(0); }), ::testing::ExitedWithCode(168), "");
}

TEST_F(Diagnostics, InternalErrorIsPrintedEvenInQuietModeAndExits166) {
    // -L (errors only) prints it where diagnostics go; -P (nothing printed)
    // on standard error, which the death test's pattern reads.
    capture.clear();
    settings.report_mode = 2;
    EXPECT_EXIT(as_process([&] { diag_internal("[H] 0x%x", 262); }), ::testing::ExitedWithCode(166), "");
    // The child wrote to the capture file that this process shares.
    EXPECT_EQ(written(), "Internal error:  t.c(7): [H] 0x106\r\n");
    capture.clear();
    settings.report_mode = 1;
    EXPECT_EXIT(as_process([&] { diag_internal("[H] 0x%x", 262); }), ::testing::ExitedWithCode(166),
                "^Internal error:  t\\.c\\(7\\): \\[H\\] 0x106\r\n$");
    EXPECT_EQ(written(), "");
}

TEST_F(Diagnostics, FatalReportIsPrintedInEveryModeOnStandardErrorWhenSilenced) {
    // A fatal error in a mode that prints nothing goes to standard error,
    // counted, with no limit test; in the other modes it is an ordinary error.
    settings.report_mode = 1;
    settings.error_limit = 1;
    EXPECT_EXIT(as_process([&] {
                    report_fatal(msg::include_nested_too_deep);
                    std::exit(diag.error_count == 1 && diag.report_count == 1 ? 1 : 2);
                }),
                ::testing::ExitedWithCode(1), "^Error t\\.c\\(7\\): include files nested too deep\r\n$");
    EXPECT_EQ(written(), "");
    settings.report_mode = 2;
    EXPECT_EXIT(as_process([&] { report_fatal(msg::include_nested_too_deep); std::exit(0); }),
                ::testing::ExitedWithCode(167), "");
    EXPECT_EQ(written(), "Error t.c(7): include files nested too deep\r\n");
    // Only the fatal report escapes the mode: the next error is silent again.
    capture.clear();
    settings.report_mode = 1;
    settings.error_limit = 0;
    EXPECT_EXIT(as_process([&] {
                    report_fatal_at(3, msg::error_directive, "x");
                    report(msg::missing_semicolon);
                    std::exit(0);
                }),
                ::testing::ExitedWithCode(0), "^Error t\\.c\\(3\\): #error x\r\n$");
}

TEST_F(Diagnostics, InternalErrorLine) {
    pid_t pid = fork();
    if (pid == 0) as_process([] { diag_internal("[H] 0x%x", 263); });
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 166);
    EXPECT_EQ(written(), "Internal error:  t.c(7): [H] 0x107\r\n");
}

TEST(WarningOption, SwitchNamesAndExtras) {
    reset_report_state();
    struct { const char* text; int sw; int16_t enabled; } cases[] = {
        {"-tri", sw_tri, 0}, {"TRI", sw_tri, 1}, {"trigraph", sw_tri, 1}, {"-nus", sw_nus, 0},
        {"shd", sw_shd, 1}, {"lib", sw_lib, 1}, {"-RET", sw_ret, 0},
    };
    for (auto& c : cases) {
        warning_option(c.text, "pass1");
        EXPECT_EQ(warning_switches[c.sw].enabled, c.enabled) << c.text;
    }
    warning_option("sig+", "pass1");
    EXPECT_EQ(settings.sig_plus, 1);
    warning_option("sig", "pass1");
    EXPECT_EQ(settings.sig_plus, 0);
    warning_option("lfb50", "pass1");
    EXPECT_EQ(settings.body_length_limit, 50);
    EXPECT_TRUE(warn_on(sw_lfb));
    warning_option("-lfb5", "pass1");
    EXPECT_EQ(settings.body_length_limit, 50);
    EXPECT_FALSE(warn_on(sw_lfb));
    warning_option("lfb0", "pass1");
    EXPECT_EQ(settings.body_length_limit, 120);
    warning_option("tys", "pass1");
    EXPECT_EQ(settings.typedef_style, 0);
    warning_option("tysU", "pass1");
    EXPECT_EQ(settings.typedef_style, 'U');
}

TEST(WarningOption, LimitAndAll) {
    reset_report_state();
    warning_option("25", "pass1");
    EXPECT_EQ(settings.warning_limit, 25);
    warning_option("-0", "pass1");  // the sign has no effect on the limit
    EXPECT_EQ(settings.warning_limit, 0);
    warning_option("-amb", "pass1");
    warning_option("ALL", "pass1");
    for (int i = 0; i < classic_switch_count; i++) EXPECT_TRUE(warn_on(i));
    EXPECT_EQ(settings.report_mode, 0);
    warning_option("-all", "pass1");
    for (int i = 0; i < classic_switch_count; i++) EXPECT_FALSE(warn_on(i));
    EXPECT_EQ(settings.report_mode, 1);
    // The later switches are left as they are: under -w-all their warnings
    // are still counted for the summary lines, as before they had a switch.
    EXPECT_FALSE(warn_on(sw_amb));
    for (int i = sw_def; i < sw_asc; i++) EXPECT_TRUE(warn_on(i));
}

// The extended checks: off by default, set together by ext and one by one
// by name; all and -all leave them as they are, and ext leaves the classic
// switches.
TEST(WarningOption, ExtendedSwitches) {
    reset_report_state();
    auto extended = [] {
        std::string on;
        for (int i = sw_asc; i < extended_switch_end; i++) on += warn_on(i) ? '1' : '0';
        return on;
    };
    std::string none(extended_switch_end - sw_asc, '0');
    std::string every(none.size(), '1');
    EXPECT_EQ(extended(), none);
    warning_option("all", "pass1");
    EXPECT_EQ(extended(), none);
    warning_option("EXT", "pass1");
    EXPECT_EQ(extended(), every);
    warning_option("-all", "pass1");
    EXPECT_EQ(extended(), every);
    EXPECT_FALSE(warn_on(sw_nus));
    warning_option("-ext", "pass1");
    EXPECT_EQ(extended(), none);
    EXPECT_FALSE(warn_on(sw_nus));
    warning_option("all", "pass1");
    warning_option("-ext", "pass1");
    EXPECT_TRUE(warn_on(sw_nus));
    warning_option("idn", "pass1");
    EXPECT_TRUE(warn_on(sw_idn));
    EXPECT_FALSE(warn_on(sw_asc));
    for (int i = sw_asc; i < extended_switch_end; i++) EXPECT_TRUE(is_extended_switch(i));
    EXPECT_FALSE(is_extended_switch(sw_lib));
    EXPECT_FALSE(is_extended_switch(sw_cas));
}

TEST(WarningOption, UnknownNameExits169) {
    reset_warning_switches();
    EXPECT_EXIT(as_process([&] { warning_option("tr", "pass1"); }), ::testing::ExitedWithCode(169),
                "");
}

TEST(WarningSwitches, DefaultsInTableOrder) {
    reset_warning_switches();
    std::string on, names;
    for (int i = 0; i < sw_asc; i++) {
        names += warning_switches[i].name;
        on += warning_switches[i].enabled ? '1' : '0';
    }
    EXPECT_EQ(names, "fbrebrwbribriagspctricominclfbtyetystybtyptygunrstvelbconmxphdrshdprncilenunussigproretlib"
                     "ambdefordeffrptsusucmzdilbladrcas");
    EXPECT_EQ(on, "0000" "1" "0" "111" "0" "11" "0" "11111111" "0" "1111111" "0" "11111111111");
    EXPECT_EQ(warning_switches[warning_switch_count].name[0], 0);
    names.clear();
    for (int i = sw_asc; i < extended_switch_end; i++) {
        names += warning_switches[i].name;
        EXPECT_FALSE(warn_on(i)) << warning_switches[i].name;
    }
    EXPECT_EQ(names, "ascprcidnshcovfnarfadpowenr" "fthesw" "sgnnegrng" "fmtscn" "umcifu"
                     "shwsudkrabndszastlchxsemindftiesc" "c99");
    names.clear();
    for (int i = extended_switch_end; i < warning_switch_count; i++) {
        names += warning_switches[i].name;
        EXPECT_FALSE(warn_on(i)) << warning_switches[i].name;
    }
    EXPECT_EQ(names, "uptnlpuaflekoboidxovvshvdvzcnddst");
}

// The path checks: flo sets and clears them together, ext and all leave
// them alone, and each can be named on its own.
TEST(WarningOption, PathSwitches) {
    reset_report_state();
    auto path = [] {
        std::string on;
        for (int i = extended_switch_end; i < path_switch_end; i++) on += warn_on(i) ? '1' : '0';
        return on;
    };
    std::string none(path_switch_end - extended_switch_end, '0');
    std::string every(none.size(), '1');
    warning_option("ext", "pass1");
    warning_option("all", "pass1");
    EXPECT_EQ(path(), none);
    EXPECT_FALSE(any_flow_switch_on());
    warning_option("FLO", "pass1");
    EXPECT_EQ(path(), every);
    warning_option("-ext", "pass1");
    warning_option("-all", "pass1");
    EXPECT_EQ(path(), every);
    warning_option("-flo", "pass1");
    EXPECT_EQ(path(), none);
    warning_option("lek", "pass1");
    EXPECT_TRUE(warn_on(sw_lek));
    EXPECT_TRUE(any_flow_switch_on());
    EXPECT_FALSE(warn_on(sw_nlp));
    EXPECT_TRUE(is_flow_switch(sw_upt));
    EXPECT_FALSE(is_flow_switch(sw_enr));
    EXPECT_FALSE(is_extended_switch(sw_upt));
}

TEST(Catalogue, KindsAndTexts) {
    EXPECT_EQ(std::string(message_catalogue[221].text), "  Warning");
    EXPECT_EQ(std::string(message_catalogue[130].text), "\"%s\" is multiply included");
    EXPECT_EQ(std::string(message_catalogue[220].text), "'asm' or '_asm' not followed by operands");
    EXPECT_EQ(message_catalogue[107].guard, sw_nus);
    EXPECT_EQ(message_catalogue[5].kind, msg_error);
    EXPECT_EQ(message_catalogue[120].kind, msg_word);
    EXPECT_EQ(std::string(message_catalogue[222].text), "sizeof or cast is not portable");
    EXPECT_EQ(message_catalogue[222].kind, msg_warning);
    EXPECT_EQ(std::string(message_catalogue[223].text), "include file '%s' is an output file of this run");
    EXPECT_EQ(message_catalogue[223].kind, msg_error);
    EXPECT_EQ(std::string(message_catalogue[224].text), "include file '%s' is not a regular file");
    EXPECT_EQ(message_catalogue[224].kind, msg_error);
    EXPECT_EQ(std::string(message_catalogue[225].text), "can't open file \"%s\": %s");
    EXPECT_EQ(message_catalogue[225].kind, msg_error);
    // The extended checks' messages are warnings, each behind an extended switch.
    for (int i = int(msg::assignment_as_condition); i <= int(msg::local_address_escapes); i++) {
        EXPECT_EQ(message_catalogue[i].kind, msg_warning) << i;
        EXPECT_TRUE(is_extended_switch(message_catalogue[i].guard)) << i;
    }
    for (int i = 1; i < message_count; i++) EXPECT_NE(message_catalogue[i].text, nullptr) << i;
}

// The whole catalogue against fixed answers: the kind of every entry 1..220
// (w warning, e error, x either, d word, - unused) and a 64-bit FNV-1a hash
// of the texts joined by LF, so that a changed text anywhere shows.
TEST(Catalogue, EveryEntryAgainstFixedAnswers) {
    static const char kinds[] =
        "wwwweeeeeeeeeeeeeeee-eeewweeeeee-ee-e-eeeeeeweeeeeeeeee"
        "wwweeeeeee-eeeeeeeewwwewwwwwwwwwwwwwwwwwwweeewwexeewwww"
        "wwweeeeeeddwweeeeeewweeeewwwwdddwwwwwwwwwwwxeeeeeeeeeee"
        "eeee-wwwdddwww-eewewwewwweeweeeeeeeeeeeeeeeeeeeeweeweew";
    const char letter[] = {'w', 'e', 'x', 'd', '-'};
    std::string got;
    uint64_t hash = 0xcbf29ce484222325u;
    for (int i = 1; i < 221; i++) {
        got += letter[message_catalogue[i].kind];
        std::string text = message_catalogue[i].text;
        if (i > 1) text.insert(text.begin(), '\n');
        for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3u;
    }
    EXPECT_EQ(got, kinds);
    EXPECT_EQ(hash, 0x85857ca4d5fd0d93u);
}

}  // namespace
