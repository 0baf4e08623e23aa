// Format checks: each case is a format string, the types of the arguments
// after it, and the messages expected, in order.  The argument nodes are
// built by hand, so the table shows exactly which type words each
// conversion accepts.
#include <sstream>
#include <vector>

#include "pass1/expr/format_checks.h"
#include "pass1/expr/node.h"
#include "pass1/expr/scan_format_checks.h"
#include "pass1/expr/special_functions.h"
#include "tests/unit/decl_test_support.h"

using namespace pass1;

namespace {

// The args leave out the format itself, which run_table puts in front. An empty expected list
// means the check must stay silent.
struct format_case {
    const char* format;
    std::vector<type_desc> args;
    std::vector<std::string> expected;
};

// Turns table rows into argument arrays, runs a check on them and compares the reported texts. The
// printf and scanf checks have the same signature, so one table runner serves both.
class FormatChecks : public DeclTest {
protected:
    // The format as a call passes it: the address of a string literal.
    node* literal_argument(const char* text) {
        // Three objects are linked: an address node points to a string node, whose symbol carries
        // the format text as its name. This shape is what tells a literal from a format held in a
        // variable.
        symbol* s = symbol_new();
        s->kind = kind_static;
        s->name = text;
        node* literal = node_new();
        literal->op = op_string;
        set_type_word(literal->type, 0x0202);
        literal->Ntr1.sym = s;
        node* address = node_new();
        address->op = op_address;
        set_type_word(address->type, 0x0102);
        address->Ntr1.tn = literal;
        return address;
    }
    // The node has a type but no symbol, which is enough as long as a check judges an argument by
    // its type alone.
    node* typed_argument(const type_desc& t) {
        node* n = node_new();
        n->op = op_name;
        n->type = t;
        return n;
    }
    // The messages reported, without kind, place and line end.
    std::vector<std::string> messages() {
        // Splits the report into lines and then clears the capture, so a later call returns just
        // what was reported in between.
        std::vector<std::string> out;
        std::istringstream in(reported());
        std::string line;
        const std::string prefix = "  Warning t.c(7): ";
        while (std::getline(in, line)) {
            // The messages end in a carriage return and a newline, and getline removes just the
            // newline.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // A line with another prefix, such as an error, is kept whole and so fails the
            // comparison instead of going unnoticed.
            if (line.rfind(prefix, 0) == 0) line = line.substr(prefix.size());
            out.push_back(line);
        }
        capture.clear();
        return out;
    }
    template <class Check>
    void run_table(const char* name, Check check, const std::vector<format_case>& cases) {
        for (const format_case& c : cases) {
            // The format takes slot 0 and counts as an argument, so the count passed on is 1 for a
            // call without further arguments.
            std::vector<node*> args{literal_argument(c.format)};
            for (const type_desc& t : c.args) args.push_back(typed_argument(t));
            check(name, args.data(), int(args.size()));
            EXPECT_EQ(messages(), c.expected) << "format \"" << c.format << "\"";
        }
    }
};

// A conversion of the wrong type still uses up its argument, while an illegal or unknown one does
// not: %lf with a double gives two messages, the second for the argument left over. A * takes an
// argument of its own, so %*d with a single int runs out at the d. The missing argument is noticed
// before the conversion letter is judged, which is why an unknown letter without arguments is
// reported as one conversion too many.
TEST_F(FormatChecks, PrintfConversionsAgainstArgumentTypes) {
    run_table("printf", check_format, {
        {"plain text", {}, {}},
        {"%d %i %o %u %x %X %c", {t_int, t_unsigned, t_int, t_unsigned, t_int, t_int, t_char}, {}},
        {"%d %d", {t_int}, {"printf: more conversions than arguments"}},
        {"%5.2f", {t_int}, {"printf: %f requires 'double' argument"}},
        {"%5.2f %e %G", {t_float, t_double, t_float}, {}},
        {"%ld", {t_int}, {"printf: %ld requires 'long' argument"}},
        {"%lu %lx", {t_ulong, t_long}, {}},
        {"%d", {t_long}, {"printf: 'long' argument to %d - use %ld"}},
        {"%x", {t_ulong}, {"printf: 'long' argument to %x - use %lx"}},
        {"%hd %hu", {t_short, t_ushort}, {}},
        {"%hd", {t_int}, {"printf: %hd requires 'short' argument"}},
        {"%o", {t_short}, {"printf: 'short' argument to %o - use %ho"}},
        {"%d", {t_float}, {"printf: %d requires integral argument"}},
        {"%c", {t_char_ptr}, {"printf: %c requires integral argument"}},
        {"%d", {t_enum}, {}},
        // qualified types are judged by rank, never as long
        {"%d", {t_const_long}, {}},
        {"%ld", {t_const_long}, {"printf: %ld requires 'long' argument"}},
        {"%Lf %Lg", {t_ldouble, t_ldouble}, {}},
        {"%Lf", {t_double}, {"printf: %Lf requires 'long double' argument"}},
        {"%g", {t_ldouble}, {"printf: 'long double' argument to %g - use %Lg"}},
        {"%lf", {t_double}, {"printf: %lf is an illegal conversion", "printf: found 1 unused arguments"}},
        {"%Ld", {t_long}, {"printf: %Ld is an illegal conversion", "printf: found 1 unused arguments"}},
        // an illegal conversion consumes nothing: %d then meets the pointer
        {"%hs %d", {t_char_ptr}, {"printf: %hs is an illegal conversion", "printf: %d requires integral argument"}},
        {"%s %s %s", {t_char_ptr, t_uchar_ptr, t_const_char_ptr}, {}},
        {"%s", {t_int_ptr}, {"printf: %s requires 'char *' argument"}},
        {"%s", {t_struct}, {"printf: %s requires 'char *' argument"}},
        {"%Fs", {t_far_char_ptr}, {"printf: non-ANSI size specifier 'F'"}},
        {"%Np", {t_int_ptr}, {"printf: non-ANSI size specifier 'N'"}},
        {"%Nd", {t_int}, {"printf: non-ANSI size specifier 'N'", "printf: %Nd is an illegal conversion", "printf: found 1 unused arguments"}},
        {"%p %p", {t_char_ptr, t_void_ptr_ptr}, {}},
        {"%p", {t_long}, {"printf: %p requires pointer argument"}},
        {"%ls", {t_char_ptr}, {"printf: %ls is an illegal conversion", "printf: found 1 unused arguments"}},
        {"%n", {t_int_ptr}, {}},
        {"%n", {t_unsigned}, {"printf: %n requires 'int *' argument"}},
        {"%n", {t_long_ptr}, {"printf: %n requires 'int *' argument"}},
        {"%*d", {t_long, t_int}, {"printf: '*' requires 'int' argument"}},
        {"%*d", {t_char, t_int}, {}},
        {"%*d", {t_int}, {"printf: more conversions than arguments"}},
        {"%-*.*f", {t_int, t_int, t_double}, {}},
        {"%.*s", {t_double, t_char_ptr}, {"printf: '*' requires 'int' argument"}},
        {"%-+ #012.5ld", {t_long}, {}},
        {"100%%", {}, {}},
        {"%d%%", {t_int}, {}},
        {"%q", {t_int}, {"printf: unknown conversion %q", "printf: found 1 unused arguments"}},
        {"\xe9%\xe9", {}, {"printf: more conversions than arguments"}},
        {"%\xe9", {t_int}, {"printf: unknown conversion %\xe9", "printf: found 1 unused arguments"}},
        {"%d", {t_int, t_int, t_int}, {"printf: found 2 unused arguments"}},
        // formats that end inside a conversion
        {"50%", {}, {"printf: more conversions than arguments"}},
        {"50%", {t_int}, {"printf: found 1 unused arguments"}},
        {"%-5.3l", {t_long}, {"printf: found 1 unused arguments"}},
        {"%*", {t_int}, {"printf: more conversions than arguments"}},
    });
}

TEST_F(FormatChecks, PrintfFormatArgumentMissingOrNotALiteral) {
    // With a count of 0 or less there is no format to look at, and the null array must not be
    // read.
    check_format("fprintf", nullptr, 0);
    check_format("sprintf", nullptr, -1);
    EXPECT_EQ(messages(), (std::vector<std::string>{"fprintf: format string arg missing",
                                                    "sprintf: format string arg missing"}));
    // A format held in a variable is not read at all.
    node* args[] = {typed_argument(t_char_ptr), typed_argument(t_int), typed_argument(t_int)};
    check_format("printf", args, 3);
    node* constant = make_icon(0, bt_int);
    check_format("printf", &constant, 1);
    EXPECT_EQ(messages(), std::vector<std::string>{});
}

TEST_F(FormatChecks, PrintfTextIsCheckedUnderSwitchPrnOnly) {
    // With the switch off, a %d that lacks its argument passes without the usual message about
    // more conversions than arguments.
    warning_option("-prn", "pass1");
    node* args[] = {literal_argument("%d")};
    check_format("printf", args, 1);
    EXPECT_EQ(messages(), std::vector<std::string>{});
}

TEST_F(FormatChecks, ManyConversionsAreReadInOnePass) {
    std::string text;
    // The text has 100000 conversions for one argument. The first uses it, the second is reported,
    // and the rest must not repeat the message.
    for (int i = 0; i < 100000; i++) text += "%d";
    node* args[] = {literal_argument(text.c_str()), typed_argument(t_int)};
    check_format("printf", args, 2);
    EXPECT_EQ(messages(), std::vector<std::string>{"printf: more conversions than arguments"});
}

// The expected type is the exact pointer, so %f wants float * and %lf double *, where printf takes
// a double for %f. Here * suppresses the store and uses no argument. A ] that comes first in a
// scan set, also after ^, is a member and does not end it. A format that breaks off inside a
// conversion is silent when there are no arguments, unlike with printf.
TEST_F(FormatChecks, ScanfConversionsStoreThroughPointers) {
    run_table("scanf", check_scan_format, {
        {"%d %i %o %u %x %X %n", {t_int_ptr, t_int_ptr, t_unsigned_ptr, t_unsigned_ptr, t_int_ptr, t_unsigned_ptr, t_int_ptr}, {}},
        {"%d", {t_enum_ptr}, {}},
        {"%hd %ld %lu %hn", {t_short_ptr, t_long_ptr, t_long_ptr, t_short_ptr}, {}},
        {"%f %e %g %lf %Lf", {t_float_ptr, t_float_ptr, t_float_ptr, t_double_ptr, t_ldouble_ptr}, {}},
        {"%s %c %[a-z] %[^]x] %[]]", {t_char_ptr, t_char_ptr, t_uchar_ptr, t_char_ptr, t_char_ptr}, {}},
        {"%10s%5c", {t_char_ptr, t_char_ptr}, {}},
        {"%p", {t_void_ptr_ptr}, {}},
        {"%*d %*s %*[,] %d %%", {t_int_ptr}, {}},
        {"%d", {t_int}, {"scanf: %d requires 'int *' argument"}},
        {"%d", {t_int_ptr_ptr}, {"scanf: %d requires 'int *' argument"}},
        {"%d", {t_long_ptr}, {"scanf: %d requires 'int *' argument"}},
        {"%ld", {t_int_ptr}, {"scanf: %ld requires 'long *' argument"}},
        {"%hx", {t_int_ptr}, {"scanf: %hx requires 'short *' argument"}},
        {"%lf", {t_float_ptr}, {"scanf: %lf requires 'double *' argument"}},
        {"%f", {t_double_ptr}, {"scanf: %f requires 'float *' argument"}},
        {"%Lg", {t_double_ptr}, {"scanf: %Lg requires 'long double *' argument"}},
        {"%s", {t_int_ptr}, {"scanf: %s requires 'char *' argument"}},
        {"%[0-9]", {t_char}, {"scanf: %[ requires 'char *' argument"}},
        {"%p", {t_int_ptr}, {"scanf: %p requires 'void **' argument"}},
        {"%Fs", {t_far_char_ptr}, {"scanf: non-ANSI size specifier 'F'"}},
        {"%hs %d", {t_int_ptr}, {"scanf: %hs is an illegal conversion"}},
        {"%Ld", {t_long_ptr}, {"scanf: %Ld is an illegal conversion", "scanf: found 1 unused arguments"}},
        {"%hf", {t_float_ptr}, {"scanf: %hf is an illegal conversion", "scanf: found 1 unused arguments"}},
        {"%y", {t_int_ptr}, {"scanf: unknown conversion %y", "scanf: found 1 unused arguments"}},
        {"%d %d", {t_int_ptr}, {"scanf: more conversions than arguments"}},
        {"%d", {t_int_ptr, t_int_ptr, t_int_ptr}, {"scanf: found 2 unused arguments"}},
        // formats that end inside a conversion or a scan set
        {"%", {}, {}},
        {"%5l", {}, {}},
        {"%[abc", {t_char_ptr}, {"scanf: found 1 unused arguments"}},
    });
}

TEST_F(FormatChecks, SpecialFunctionTableAndRegistrations) {
    reset_special_functions();
    const char* initial[] = {"printf", "sprintf", "fprintf", "exit", "_exit", "longjmp", "abort"};
    // The position of the format among the arguments, counted from 1: printf has it first, sprintf
    // and fprintf second. The functions with 0 take no format.
    const int index[] = {1, 2, 2, 0, 0, 0, 0};
    // An ASSERT, since the loop below indexes the first seven entries.
    ASSERT_EQ(special_functions.count, 7);
    for (int i = 0; i < 7; i++) {
        EXPECT_STREQ(special_functions.entries[i].name, initial[i]);
        EXPECT_EQ(special_functions.entries[i].index, index[i]);
        EXPECT_EQ(special_functions.entries[i].rules, format_rules::printf_rules);
    }
    // The rules are chosen from the name. my_sscanf, which ends in scanf, gets the scanf rules,
    // while scanf_like, which merely begins with it, gets those of printf.
    add_special_function(2, "my_sscanf");
    add_special_function(0, "fatal");
    add_special_function(1, "scanf_like");
    EXPECT_EQ(special_functions.entries[7].rules, format_rules::scanf_rules);
    EXPECT_EQ(special_functions.entries[8].index, 0);
    EXPECT_EQ(special_functions.entries[9].rules, format_rules::printf_rules);
    // Ten entries are in use by now and twenty more are offered; the count must end exactly at
    // special_function_limit.
    for (int i = 0; i < 20; i++) add_special_function(1, "more");
    EXPECT_EQ(special_functions.count, special_function_limit);
    EXPECT_STREQ(special_functions.entries[19].name, "more");
    // Drops the registered names again and leaves the seven initial entries, so that the additions
    // do not reach a later test.
    reset_special_functions();
    EXPECT_EQ(special_functions.count, 7);
}

}  // namespace
