// The macro table: body encoding (pieces, # and ##, literals, backslashes),
// the identity test of redefinitions, #undef and -D/-U, and chains that share
// one hash bucket.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "common/pools.h"
#include "pass1/preproc/macro_body.h"
#include "pass1/preproc/macro_expand.h"
#include "pass1/preproc/macros.h"
#include "pass1/preproc/source_input.h"
#include "pass1/preproc/special_macros.h"
#include "pass1/report/diagnostics.h"
#include "pass1/report/settings.h"
#include "as_process.h"
#include "diag_capture.h"

using namespace pass1;

namespace {

// Fixture for the table tests: before each test it empties the macro table and sets the current
// line to 3, the line that the expected messages show as "t.c(3)". Tests pass the text after
// #define to define(), look the record up with find(), and compare diagnostics through written().
class MacroTable : public ReportedTest {
protected:
    MacroTable() : ReportedTest(3) {}
    void SetUp() override {
        ReportedTest::SetUp();
        // Several tests compare pool_stats.macros with an exact total, so the count has to start
        // at zero. TearDown resets again, so nothing defined here outlives the test.
        reset_macros();
        src.line_count = 3;
    }
    void TearDown() override {
        ReportedTest::TearDown();
        reset_macros();
        src.line_count = 0;
    }
    void clear_output() { capture.clear(); }
    static void define(const char* text) {
        // define_macro takes a writable char*, which a string literal can't provide. The copy is
        // gone when this returns, while the tests go on reading names and bodies, so they depend
        // on the table keeping its own text.
        std::string copy = text;
        define_macro(copy.data());
    }
    // Gives nullptr for a name that isn't defined; the tests use that as their check for
    // "undefined".
    static macro* find(const char* name) { return macro_lookup(name, int(std::strlen(name)), false); }
};

// The pieces as text: one "[literal_length:param_index flags]" per piece.
std::string pieces_of(const macro* m) {
    // A piece stands for body text followed by one parameter use, so text after the last use
    // belongs to no piece. For "f(x) (x)" the body is "() " and the result "[1:0]": one character,
    // "(", then parameter 0, with ") " left over. A macro without parameter uses gives an empty
    // string.
    std::string s;
    for (const body_piece* p = m->pieces; p; p = p->next_piece) {
        s += '[';
        s += std::to_string(p->literal_length);
        s += ':';
        s += std::to_string(p->param_index);
        if (p->stringify) s += " #";
        if (p->paste_before) s += " <";
        if (p->paste_after) s += " >";
        s += "]";
    }
    return s;
}

// One #define text and the record it must produce. params is -1 for a name with no parameter list
// and 0 for an empty "()". body has the parameter uses taken out and ends in one space, and
// param_names lists the last parameter first.
struct encoding_case {
    const char* define;
    const char* name;
    int params;
    const char* body;
    const char* pieces;
    const char* param_names;
};

// "f(a,b,c) #a b##c" shows most of the encoding: a is stringified with no text before it, b
// follows one space and pastes to its right, c follows at once and pastes to its left, and the
// closing space stays in the body. Without parameters ## is carried out at definition, so "X a ##
// b" stores "ab ". When the left operand is plain text, as in "x  ## a", only the parameter
// carries a paste flag.
const encoding_case encodings[] = {
    {"f (x)", "f", -1, "(x) ", "", ""},
    {"f(x) (x)", "f", 1, "() ", "[1:0]", "x"},
    {"f(a,b) a##b", "f", 2, " ", "[0:0 >][0:1 <]", "b, a"},
    {"f( a , b ) b+a", "f", 2, "+ ", "[0:1][1:0]", "b, a"},
    {"s(x) # x", "s", 1, " ", "[0:0 #]", "x"},
    {"g() 1", "g", 0, "1 ", "", ""},
    {"X a ## b", "X", -1, "ab ", "", ""},
    {"f(a,b) a  ##  b", "f", 2, " ", "[0:0 >][0:1 <]", "b, a"},
    {"f(a) x  ## a", "f", 1, "x ", "[1:0 <]", "a"},
    {"f(a) a ##", "f", 1, " ", "[0:0]", "a"},
    // Literals are copied whole; parameter names inside them stay text.
    {"f(x) \"x\\\"x\" 'x' x", "f", 1, "\"x\\\"x\" 'x'  ", "[11:0]", "x"},
    // A run is examined whole: 1x and x1 are not uses of x.
    {"f(x) 1x x1 x", "f", 1, "1x x1  ", "[6:0]", "x"},
    // \# is an ordinary '#'; a backslash before anything else stays with it.
    {"X a\\#b \\n", "X", -1, "a#b \\n ", "", ""},
    {"f(x) \\x", "f", 1, "\\x ", "", "x"},
    // A body that ends inside a literal ends there.
    {"X \"abc", "X", -1, "\"abc ", "", ""},
    {"f(a,b,c) #a b##c", "f", 3, "  ", "[0:0 #][1:1 >][0:2 <]", "c, b, a"},
};

TEST_F(MacroTable, BodiesAreEncodedIntoTextAndPieces) {
    for (const auto& c : encodings) {
        SCOPED_TRACE(c.define);
        // Rows reuse the names f and X with different bodies. Without the reset the next row would
        // be a redefinition, and its error would break the empty-output check after the loop.
        reset_macros();
        define(c.define);
        macro* m = find(c.name);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->macro_kind, macro_user);
        EXPECT_EQ(m->param_count, c.params);
        EXPECT_EQ(std::string(m->body, size_t(m->body_length)), c.body);
        // body_length leaves out the terminating zero, which must still be there because other
        // tests read the body as a C string.
        EXPECT_EQ(m->body[m->body_length], 0);
        EXPECT_EQ(pieces_of(m), c.pieces);
        EXPECT_STREQ(m->param_names, c.param_names);
    }
    EXPECT_EQ(written(), "");
}

TEST_F(MacroTable, DefineMessagesAndNothingDefined) {
    // The unfinished lists differ by where the text stops: after a name, "f(a" lacks a comma or
    // parenthesis and is badly punctuated, while after a comma, "f(a," lacks a whole parameter and
    // is unterminated. "f(,a)" gets two messages, the warning for the empty name and then the
    // error. "f #y" shows that # needs a parameter name after it even when the macro has no
    // parameter list.
    const struct {
        const char* define;
        const char* message;
    } cases[] = {
        {"", "Error t.c(3): missing macro name in #define\r\n"},
        {"3x 1", "Error t.c(3): invalid macro name '3x' in #define\r\n"},
        {"+ 1", "Error t.c(3): invalid macro name '' in #define\r\n"},
        {"f(a b) a", "Error t.c(3): badly punctuated parameter list in #define\r\n"},
        {"f(a", "Error t.c(3): badly punctuated parameter list in #define\r\n"},
        {"f(a,", "Error t.c(3): unterminated parameter list in #define\r\n"},
        {"f(,a) a",
         "  Warning t.c(3): parameter name starts with a digit in #define\r\n"
         "Error t.c(3): badly punctuated parameter list in #define\r\n"},
        {"f(x) #y", "Error t.c(3): # operator should be followed by an argument name\r\n"},
        {"f(x) # 1", "Error t.c(3): # operator should be followed by an argument name\r\n"},
        {"f #y", "Error t.c(3): # operator should be followed by an argument name\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.define);
        reset_macros();
        // The whole output is compared, so messages from the row before must be dropped first.
        clear_output();
        define(c.define);
        EXPECT_EQ(written(), c.message);
        EXPECT_EQ(find("f"), nullptr);
        // The first three rows don't name f, so for them it is this count, not the lookup, that
        // shows nothing was added.
        EXPECT_EQ(pool_stats.macros, 0);
    }
}

// A leading digit alone costs only a warning and the definition goes through, unlike "f(,a)"
// above, where an error follows the same warning.
TEST_F(MacroTable, ParameterStartingWithDigitWarnsAndIsKept) {
    define("f(1a) 1a");
    EXPECT_EQ(written(), "  Warning t.c(3): parameter name starts with a digit in #define\r\n");
    ASSERT_NE(find("f"), nullptr);
    EXPECT_EQ(find("f")->param_count, 1);
}

TEST_F(MacroTable, RedefinitionIdentityAndMessage209) {
    // Runs of spaces count as one, but a space against no space is a difference: "1+2" is not "1 +
    // 2". Equal body text is not enough either. "f(a,b) a" and "f(a,b) b" both store " " and
    // differ only in the parameter index, and "f() 1" and "f 1" both store "1 " but have parameter
    // counts 0 and -1.
    const struct {
        const char* first;
        const char* second;
        bool identical;
    } cases[] = {
        {"X 1", "X   1", true},
        {"X  1 + 2 ", "X 1    +  2", true},
        {"X 1", "X 2", false},
        {"X 1+2", "X 1 + 2", false},
        {"X", "X ", true},
        {"f(a) ( a )", "f(a) (  a   )", true},
        {"f(a) ( a )", "f(a) (a)", false},
        {"f(a,b) a", "f(b,a) a", false},
        {"f(a,b) a", "f(a,b) b", false},
        {"f(a) #a", "f(a) a", false},
        {"f(a,b) a##b", "f(a,b) a b", false},
        {"f(a) a", "f (a) a", false},
        {"f() 1", "f 1", false},
        {"f(a) a x", "f(a) a  x", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " / " + c.second);
        reset_macros();
        clear_output();
        define(c.first);
        define(c.second);
        // Whatever the verdict, the second definition is in force.
        macro* fresh = find(c.first[0] == 'X' ? "X" : "f");
        ASSERT_NE(fresh, nullptr);
        // The new definition replaces the old one, so the count stays at 1 even after a "not
        // identical" error.
        EXPECT_EQ(pool_stats.macros, 1);
        std::string expected_message = c.identical ? "" :
            std::string("Error t.c(3): redefinition of '") + (c.first[0] == 'X' ? "X" : "f") +
            "' not identical\r\n";
        EXPECT_EQ(written(), expected_message);
    }
    // The loop checks that a record exists, not which body it has; this pair shows that the second
    // body wins.
    reset_macros();
    define("X 1");
    define("X 2");
    EXPECT_EQ(std::string(find("X")->body), "2 ");
}

TEST_F(MacroTable, PredefinedNamesBecomeOrdinaryMacrosSilently) {
    define_special_macros();
    EXPECT_EQ(find("__LINE__")->macro_kind, macro_line);
    // The same step on a user macro with another body would report an error; over a predefined
    // name it is silent and turns the record into a user macro.
    define("__LINE__ 7");
    EXPECT_EQ(written(), "");
    EXPECT_EQ(find("__LINE__")->macro_kind, macro_user);
    EXPECT_STREQ(find("__LINE__")->body, "7 ");
}

TEST_F(MacroTable, UndefRemovesUserMacrosOnly) {
    define_special_macros();
    define("A 1");
    // undef_directive takes a writable char*, hence the named strings instead of literals.
    std::string undef_a = "A", undef_none = "NOTDEFINED", undef_file = "__FILE__";
    undef_directive(undef_a.data());
    undef_directive(undef_none.data());
    EXPECT_EQ(find("A"), nullptr);
    EXPECT_EQ(written(), "");
    // An unknown name is ignored without a word, but a predefined one is refused with an error and
    // stays in the table.
    undef_directive(undef_file.data());
    EXPECT_EQ(written(), "Error t.c(3): #undef: '__FILE__' is not a macro\r\n");
    EXPECT_NE(find("__FILE__"), nullptr);
}

TEST_F(MacroTable, DefineOptionLists) {
    // Semicolons separate the items and the first '=' ends the name, so E keeps "x=y". C has no
    // '=' and gets the value 1, D has one with nothing after it and gets an empty body, and the
    // empty item in ";;" defines nothing.
    define_option("A=1;B=2;C;D=;;E=x=y");
    define_option("");
    EXPECT_STREQ(find("A")->body, "1 ");
    EXPECT_STREQ(find("B")->body, "2 ");
    EXPECT_STREQ(find("C")->body, "1 ");
    EXPECT_STREQ(find("D")->body, " ");
    EXPECT_STREQ(find("E")->body, "x=y ");
    define_option("f(a)=a+1");
    EXPECT_EQ(find("f")->param_count, 1);
    // A to E and f make six; taking out A and C below leaves four.
    EXPECT_EQ(pool_stats.macros, 6);
    undefine_option("A;C");
    undefine_option("");
    EXPECT_EQ(find("A"), nullptr);
    EXPECT_EQ(find("C"), nullptr);
    EXPECT_NE(find("B"), nullptr);
    EXPECT_EQ(pool_stats.macros, 4);
    EXPECT_EQ(written(), "");
}

TEST_F(MacroTable, LongDefineOptionAndLongBody) {
    // Far beyond the 128 bytes of a fixed -D buffer and the 2048 bytes of one
    // macro string block.
    std::string value(5000, 'v');
    define_option(("LONG=" + value).c_str());
    macro* m = find("LONG");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(std::string(m->body), value + " ");
    std::string name(300, 'n');
    define_option(name.c_str());
    ASSERT_NE(find(name.c_str()), nullptr);
    EXPECT_STREQ(find(name.c_str())->body, "1 ");
}

// Names that fall into one bucket.
std::vector<std::string> names_in_bucket(int bucket, size_t count) {
    // Tries m0, m1, m2 and so on, keeping those that hash to the bucket, so the names are distinct
    // and the same on each run. The bucket must be one that macro_bucket can return, or the loop
    // never ends.
    std::vector<std::string> names;
    for (int k = 0; names.size() < count; k++) {
        std::string name = "m";
        name += std::to_string(k);
        if (macro_bucket(name.data(), int(name.size())) == bucket) names.push_back(name);
    }
    return names;
}

TEST_F(MacroTable, SharedBucketKeepsOtherMacros) {
    EXPECT_EQ(macro_bucket("A", 1), 65);
    // h = h*4 + c over signed characters, masked to 15 bits.
    EXPECT_EQ(macro_bucket("\xff", 1), (0xFFFF & 0x7FFF) % 1021);
    std::vector<std::string> names = names_in_bucket(7, 4);
    for (const auto& n : names) define((n + " " + n).c_str());
    // Takes out a record with neighbours on both sides first, then the head of the chain, so the
    // bucket must end up pointing at names[2].
    std::string middle = names[1], first = names[0];
    undef_directive(middle.data());
    undef_directive(first.data());
    EXPECT_EQ(find(names[0].c_str()), nullptr);
    EXPECT_EQ(find(names[1].c_str()), nullptr);
    ASSERT_NE(find(names[2].c_str()), nullptr);
    ASSERT_NE(find(names[3].c_str()), nullptr);
    EXPECT_EQ(macros.macro_table[7], find(names[2].c_str()));
    // Released records are reused.
    define("again 1");
    // Four defined, two removed and one added.
    EXPECT_EQ(pool_stats.macros, 3);
}

TEST_F(MacroTable, TenThousandDefinesInOneBucket) {
    std::vector<std::string> names = names_in_bucket(100, 10000);
    for (const auto& n : names) define((n + " 1").c_str());
    EXPECT_EQ(pool_stats.macros, 10000);
    // Removes every second record along one long chain, so each deletion must relink its
    // neighbours; the names with odd k have to survive.
    for (size_t k = 0; k < names.size(); k += 2) undef_directive(names[k].data());
    EXPECT_EQ(pool_stats.macros, 5000);
    for (size_t k = 0; k < names.size(); k++)
        EXPECT_EQ(find(names[k].c_str()) != nullptr, k % 2 == 1);
    EXPECT_EQ(written(), "");
}

// Defines, #undefs and redefinitions over many buckets: every name is found
// exactly while it is defined, and each chain holds its bucket's names in
// the order they were (last) defined.
TEST_F(MacroTable, ManyNamesComeAndGoInDefinitionOrder) {
    const int count = 30000;
    // The model that the table is checked against. clock only grows, so a name that is defined
    // again gets a higher number and belongs further back in its chain.
    std::vector<int> defined_at(count, -1);  // order of the last #define, -1: undefined
    int clock = 0;
    auto name_of = [](int k) {
        std::string n = "v";
        n += std::to_string(k);
        return n;
    };
    auto define_k = [&](int k) {
        std::string text = name_of(k);
        text += " 1";
        define(text.c_str());
        defined_at[size_t(k)] = clock++;
    };
    auto undef_k = [&](int k) {
        std::string n = name_of(k);
        undef_directive(n.data());
        defined_at[size_t(k)] = -1;
    };
    for (int k = 0; k < count; k++) define_k(k);
    // 7919 shares no factor with 30000, so this hits each multiple of 3 exactly once but in
    // scattered order: 0, 23757, 17514 and so on.
    for (int k = 0; k < count; k += 3) undef_k((k * 7919) % count);
    // The undefined multiples of 5 are the multiples of 15, so 2000 names come back with new,
    // later positions.
    for (int k = 0; k < count; k += 5) if (defined_at[size_t(k)] < 0) define_k(k);
    // Some of these names are already undefined, which must stay silent for the final output check
    // to hold.
    for (int k = 1; k < count; k += 4) undef_k(k);
    for (int k = 0; k < count; k++)
        ASSERT_EQ(find(name_of(k).c_str()) != nullptr, defined_at[size_t(k)] >= 0) << name_of(k);
    int live = 0;
    for (int b = 0; b < macro_buckets; b++) {
        int last = -1;
        for (macro* m = macros.macro_table[b]; m; m = m->chain_next) {
            int k = std::atoi(m->name_text + 1);
            // Strictly rising numbers prove the order. A removed name still in a chain fails as
            // well, since its -1 is never greater than last, which starts at -1.
            ASSERT_GT(defined_at[size_t(k)], last) << "bucket " << b;
            last = defined_at[size_t(k)];
            live++;
        }
    }
    // 16500 names should remain: 11 of every 15 were defined before the last pass, and that pass
    // leaves three quarters of them.
    EXPECT_EQ(live, pool_stats.macros);
    EXPECT_EQ(written(), "");
}

// One chain under appends and deletions of its last records (as each #if
// appends `defined` and takes it out again), of its first and of middle
// ones: after every step the chain holds the model's names in order.
TEST_F(MacroTable, LastRecordsComeAndGoInOneChain) {
    std::vector<std::string> names = names_in_bucket(9, 6);
    // +k defines names[k], -k takes it out again.
    const char* sequences[] = {
        "+0 -0 +0 -0",
        "+0 +1 -1 +2 -2 +1 -1 -0 +3",
        "+0 +1 +2 -2 -1 +3 -3 -0 +4",
        "+0 +1 +2 -1 -2 +3 -3 +4",
        "+0 +1 +2 -0 -2 -1 +5 +4 -4",
        "+0 +1 +2 +3 -2 -3 -1 +4 -4 -0",
    };
    for (const char* sequence : sequences) {
        SCOPED_TRACE(sequence);
        std::vector<std::string> model;
        // An operation is two characters. If a space follows, the step is 3; at the end of the
        // string it is 2, which lands on the terminator and stops the loop.
        for (const char* op = sequence; *op; op += op[2] ? 3 : 2) {
            std::string name = names[size_t(op[1] - '0')];
            if (*op == '+') {
                define((name + " 1").c_str());
                model.push_back(name);
            } else {
                undef_directive(name.data());
                // The name must be in the model, so a sequence may remove only what is defined at
                // that point; likewise it may add only what is not.
                model.erase(std::find(model.begin(), model.end(), name));
            }
            std::vector<std::string> chain;
            for (macro* m = macros.macro_table[9]; m; m = m->chain_next) chain.push_back(m->name_text);
            ASSERT_EQ(chain, model) << "after " << std::string(op, 2);
        }
        // Removes what the sequence left behind, so the next one starts from an empty chain.
        for (const std::string& name : model) undef_directive(const_cast<char*>(name.c_str()));
        ASSERT_EQ(macros.macro_table[9], nullptr);
    }
    EXPECT_EQ(written(), "");
}

TEST_F(MacroTable, DeletingARecordOutsideTheTableIsAnInternalError) {
    define("A 1");
    char name[] = "B";
    // A record that was never linked into the table, with only its name and length filled in.
    // Deleting it must end the process with code 166, the exit code that the damaged heap block
    // test also expects.
    macro stray{};
    stray.name_text = name;
    stray.name_length = 1;
    EXPECT_EXIT(as_process([&] { delete_macro(&stray); }), ::testing::ExitedWithCode(166), "");
}

// The first flag lets leading spaces differ and the second trailing ones; with both false, " a"
// and "a" are different. A tab is not folded, so "a\tb" does not match "a b".
TEST_F(MacroTable, SpanMatchFoldsRunsOfSpacesOnly) {
    EXPECT_TRUE(spans_match("a  b", 4, "a b", 3, false, false));
    EXPECT_FALSE(spans_match("ab", 2, "a b", 3, false, false));
    EXPECT_FALSE(spans_match(" a", 2, "a", 1, false, false));
    EXPECT_TRUE(spans_match(" a", 2, "a", 1, true, false));
    EXPECT_TRUE(spans_match("a ", 2, "a", 1, false, true));
    EXPECT_FALSE(spans_match("a\tb", 3, "a b", 3, false, false));
}

}  // namespace
