// nerak's reading of the passes' output: lines joined after a wrap, the
// parts of a diagnostic line, the message rule found from its text, and
// the small text helpers (command splitting, file URIs).
#include <gtest/gtest.h>

#include "nerak/compile_commands.h"
#include "nerak/diag_lines.h"
#include "nerak/message_rules.h"
#include "nerak/sarif_log.h"

using namespace nerak;

// Feeds short strings to nerak's text functions and compares the parts they return. joined_lines
// undoes the wrapping of output lines, read_pass1_lines and read_pass2_lines turn output into
// diag_line records, and pass1_rule and pass2_rule take message text of the kind those records
// carry and name the rule behind it. match_format is the comparison of a printf-style format with
// a finished text, and split_command and file_uri stand apart from the diagnostics. The tests
// share no state and may run in any order.
TEST(NerakLines, WrappedLinesAreJoinedAtTheBlankTheBreakReplaced) {
    std::vector<std::string> want = {"a.c:", "  Warning a.c(3): long message text", "Error x", "tail"};
    // A line that starts with a tab continues the one before it, and the tab gives way to one
    // blank: "long message" and "text" become "long message text". A bare line feed ends a line
    // too, and the last line needs no ending.
    EXPECT_EQ(joined_lines("a.c:\r\n  Warning a.c(3): long message\r\n\ttext\r\nError x\ntail"), want);
    EXPECT_EQ(joined_lines(""), std::vector<std::string>{});
    // With nothing before it to join, the line is kept whole, tab included.
    EXPECT_EQ(joined_lines("\tno line before\r\n"), std::vector<std::string>{"\tno line before"});
}

TEST(NerakLines, Pass1LineParts) {
    struct {
        const char* text;
        line_type type;
        severity level;
        bool internal;
        const char* file;
        int line;
        const char* message;
    } cases[] = {
        {"  Warning a.c(12): 'x' declared but not used in function main", line_type::diagnostic,
         severity::warning, false, "a.c", 12, "'x' declared but not used in function main"},
        {"Error dir (1)/b.c(7): missing ';'", line_type::diagnostic, severity::error, false, "dir (1)/b.c", 7,
         "missing ';'"},
        {"Error a.c(3): #else after #else (matches 1)", line_type::diagnostic, severity::error, false, "a.c", 3,
         "#else after #else (matches 1)"},
        {"Error : invalid macro name '1x' in #define", line_type::diagnostic, severity::error, false, "", 0,
         "invalid macro name '1x' in #define"},
        {"Error a.c: text", line_type::diagnostic, severity::error, false, "a.c", 0, "text"},
        {"Internal error:  a.c(4): switch table overflow", line_type::diagnostic, severity::error, true, "a.c",
         4, "switch table overflow"},
        {"src/my file.c:", line_type::header, severity::error, false, "", 0, ""},
        {"Nerak: can't find source 'x.c'", line_type::other, severity::error, false, "", 0, ""},
        {"Error without a place", line_type::other, severity::error, false, "", 0, ""},
    };
    for (auto& c : cases) {
        auto lines = read_pass1_lines(std::string(c.text) + "\r\n");
        ASSERT_EQ(lines.size(), 1u) << c.text;
        const diag_line& d = lines[0];
        EXPECT_EQ(d.type, c.type) << c.text;
        EXPECT_EQ(d.text, c.text);
        // For header and other lines the remaining columns of the table are only filler, so they
        // are not compared.
        if (d.type != line_type::diagnostic) continue;
        EXPECT_EQ(d.level, c.level) << c.text;
        EXPECT_EQ(d.internal, c.internal) << c.text;
        EXPECT_EQ(d.file, c.file) << c.text;
        EXPECT_EQ(d.line, c.line) << c.text;
        EXPECT_EQ(d.message, c.message) << c.text;
    }
}

TEST(NerakLines, Pass2LineKinds) {
    // Here the message follows "Error:" or "Warning:" directly, with no place between them. A line
    // starting with "Nerak:" counts as a diagnostic, whereas the pass 1 reader gives such a line
    // the type other.
    auto lines = read_pass2_lines("Error: 'g' is used but never defined\r\n  Warning: 'v' defined in a.c(2) is never "
                                  "used\r\nNerak: can't find library 'c.lib'\r\nfile format error\r\n");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].level, severity::error);
    EXPECT_EQ(lines[0].message, "'g' is used but never defined");
    EXPECT_EQ(lines[1].level, severity::warning);
    EXPECT_EQ(lines[2].type, line_type::diagnostic);
    EXPECT_EQ(lines[3].type, line_type::other);
}

TEST(NerakRules, FormatMatching) {
    // A %s may have to run past a character that also follows it in the format: "a (1).c(3) has"
    // must give "a (1).c" and 3 instead of ending at the first parenthesis. %c takes exactly one
    // character, %ld accepts a sign, and %% is a plain percent sign that yields no argument.
    struct {
        const char* format;
        const char* text;
        bool match;
        std::vector<std::string> args;
    } cases[] = {
        {"'%s' declared but not used", "'x' declared but not used", true, {"x"}},
        {"'%s' declared but not used", "'x' declared but not used here", false, {}},
        {"trigraph '?\?%c'", "trigraph '?\?='", true, {"="}},
        {"trigraph '?\?%c'", "trigraph '?\?=='", false, {}},
        {"case %ld unreachable", "case -12 unreachable", true, {"-12"}},
        {"case %ld unreachable", "case x unreachable", false, {}},
        {"illegal character '%c' [0x%x]", "illegal character '\x81' [0x81]", true, {"\x81", "81"}},
        {"unknown directive #%.*s", "unknown directive #foo", true, {"foo"}},
        {"%s: %%h%c requires 'short' argument", "printf: %hd requires 'short' argument", true, {"printf", "d"}},
        {"'%s %s' used before definition", "'struct s' used before definition", true, {"struct", "s"}},
        {"'%s %s' used before definition", "'x' possibly used before definition", false, {}},
        {"typedefed %s as '%s', use %s", "typedefed structure as 'node', use initial capital", true,
         {"structure", "node", "initial capital"}},
        {"'%s' defined in %s(%d) has a duplicate definition in %s(%d)",
         "'f' defined in a (1).c(3) has a duplicate definition in b.c(4)", true, {"f", "a (1).c", "3", "b.c", "4"}},
    };
    for (auto& c : cases) {
        std::vector<std::string_view> args;
        int literal = 0;
        EXPECT_EQ(match_format(c.format, c.text, &args, &literal), c.match) << c.format << " / " << c.text;
        // The arguments and the literal count are optional.
        EXPECT_EQ(match_format(c.format, c.text, nullptr, nullptr), c.match) << c.format << " / " << c.text;
        if (!c.match) continue;
        EXPECT_EQ(std::vector<std::string>(args.begin(), args.end()), c.args) << c.format;
    }
}

TEST(NerakRules, Pass1RulesAndTheirSwitches) {
    // Words in the message can choose the switch within one rule: P1-147 belongs to fbr after
    // 'for', ebr after 'else' and wbr after 'do'. A trailing "in function main" does not hinder
    // the match. Text that fits no rule becomes P1-other, with no switch and enabled.
    struct {
        const char* message;
        const char* id;
        const char* sw;
        bool on;
    } cases[] = {
        {"'x' declared but not used in function main", "P1-057", "nus", true},
        {"static 'x' declared but not used", "P1-107", "nus", true},
        {"trigraph '?\?='", "P1-112", "tri", true},
        {"' ' advised after ','", "P1-102", "spc", false},
        {"statement after 'for' should have '{' in function f", "P1-147", "fbr", false},
        {"statement after 'else' should have '{'", "P1-147", "ebr", false},
        {"statement after 'do' should have '{'", "P1-147", "wbr", false},
        {"typedefed union as 'u', use upper case", "P1-139", "tys", true},
        {"typedefed int as 'Count', use lower case", "P1-139", "tyb", false},
        {"missing ';' in function main", "P1-062", "", true},
        {"'%s' undefined in #if", "P1-046", "", true},
        {"#error stop here in function f", "P1-127", "", true},
        {"#else after #else (matches 1)", "P1-other", "", true},
    };
    for (auto& c : cases) {
        message_rule r = pass1_rule(c.message, false);
        EXPECT_EQ(r.id, c.id) << c.message;
        EXPECT_EQ(r.switch_name, c.sw) << c.message;
        EXPECT_EQ(r.enabled_by_default, c.on) << c.message;
    }
    EXPECT_EQ(pass1_rule("switch table overflow", true).id, "P1-internal");
}

TEST(NerakRules, Pass2PlacesAreTheLastFileAndLineOfTheText) {
    // Of two places the last, b.c(4), becomes the finding's own and the earlier, a.c(3), the
    // related one. With a single place related_file stays empty.
    pass2_finding dup = pass2_rule("'f' defined in a.c(3) has a duplicate definition in b.c(4)");
    EXPECT_EQ(dup.rule.id, "P2-2");
    EXPECT_EQ(dup.file, "b.c");
    EXPECT_EQ(dup.line, 4);
    EXPECT_EQ(dup.related_file, "a.c");
    EXPECT_EQ(dup.related_line, 3);
    pass2_finding unused = pass2_rule("'v' defined in lib/x.c(12) is never used");
    EXPECT_EQ(unused.file, "lib/x.c");
    EXPECT_EQ(unused.line, 12);
    EXPECT_EQ(unused.related_file, "");
    // The quoted library name has no line number in parentheses, so p.c(5) remains the last place.
    pass2_finding hides = pass2_rule("'printf' definition in p.c(5) hides a library symbol in \"c.lib\"");
    EXPECT_EQ(hides.file, "p.c");
    EXPECT_EQ(hides.line, 5);
    pass2_finding undefined = pass2_rule("'g' is used but never defined");
    EXPECT_EQ(undefined.rule.id, "P2-7");
    EXPECT_EQ(undefined.file, "");
    EXPECT_EQ(pass2_rule("something new").rule.id, "P2-other");
}

TEST(NerakText, CommandsSplitAsAShellSplitsThem) {
    // Quotes may open inside a word, so -D"S=\"q\"" is the single word -DS="q". An empty pair of
    // quotes is a word of its own, blanks alone give no words, and an unclosed quote runs to the
    // end of the command.
    struct {
        const char* command;
        std::vector<std::string> words;
    } cases[] = {
        {"cc -c  a.c", {"cc", "-c", "a.c"}},
        {"cc '-DX=a b' \"-I my dir\" x\\ y.c", {"cc", "-DX=a b", "-I my dir", "x y.c"}},
        {"cc -D\"S=\\\"q\\\"\" ''", {"cc", "-DS=\"q\"", ""}},
        {"  ", {}},
        {"cc 'unterminated", {"cc", "unterminated"}},
    };
    for (auto& c : cases) EXPECT_EQ(split_command(c.command), c.words) << c.command;
}

TEST(NerakText, FileUris) {
    EXPECT_EQ(file_uri("src/a.c"), "src/a.c");
    EXPECT_EQ(file_uri("/abs/my file #1.c"), "file:///abs/my%20file%20%231.c");
    EXPECT_EQ(file_uri("d\xc3\xafr/100%.c"), "d%C3%AFr/100%25.c");
}
