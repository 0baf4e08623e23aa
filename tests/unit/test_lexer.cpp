// The lexer over a prepared main_buffer: operators, identifiers and
// keywords, numbers with their suffix and long rules, character constants,
// literal characters and the lexical diagnostics.  Each text is one line
// with end_of_input already set, so no source file is involved.
#include <cmath>
#include <cstdio>
#include <string>

#include "pass1/preproc/lexer_tables.h"
#include "tests/unit/decl_test_support.h"

namespace {

// Runs the lexer on short in-memory texts and compares the result with compact token strings. A
// test hands its text to lex, which points main_buffer at the fixture's own copy, and then either
// calls next_token itself or lets tokens drain the text through describe into one blank-separated
// string. The lexer, src, diag and warning_switches objects are shared state: SetUp prepares them
// before each test, but lex replaces only the buffer, so string serial numbers, the line number
// and reported messages carry over between the texts of one test.
class Lexer : public DeclTest {
protected:
    // Backs main_buffer while the lexer reads it, because the buffer holds bare pointers into this
    // string; the next lex overwrites the text and sets the pointers anew.
    std::string text;

    void SetUp() override {
        DeclTest::SetUp();
        enter_keywords();
        // With each switch at 0, optional warnings cannot disturb a test that expects an empty
        // report; a test of one warning turns it back on through switch_on.
        for (auto& sw : warning_switches) sw.enabled = 0;
    }
    void lex(const std::string& t) {
        text = t;
        // The NUL is the stop character, class cc_end in char_class. It is added before the
        // pointers are taken, since push_back may move the string's storage; end then points at
        // it, while capacity counts it.
        text.push_back('\0');
        src.main_buffer.base = src.main_buffer.line_start = src.main_buffer.mark = src.main_buffer.cursor = text.data();
        src.main_buffer.end = text.data() + t.size();
        src.main_buffer.capacity = int32_t(text.size());
        src.end_of_input = 1;
    }
    // One word per token: the code, with its value where it has one.
    std::string describe(int token) {
        char buf[80];
        switch (token) {
        case tk_keyword:
        case tk_int:
        case tk_long:
            std::snprintf(buf, sizeof buf, "%d:%ld", token, long(lexer.token_value));
            return buf;
        case tk_ident:
            return std::string("id:") + lexer.ident_text;
        case tk_float:
            std::snprintf(buf, sizeof buf, "23:%g", lexer.float_value);
            return buf;
        // next_token stops behind the opening quote, so the body has to be read here through
        // literal_char up to its -1. Left unread, it would be lexed as program text by the
        // following next_token.
        case tk_string: {
            std::string s = "str" + std::to_string(lexer.token_value) + ":";
            int c;
            while ((c = literal_char('"')) != -1) s.push_back(char(c));
            return s;
        }
        default:
            return std::to_string(token);
        }
    }
    std::string tokens(const std::string& t) {
        lex(t);
        std::string out;
        for (int n = 0; n < 100; n++) {
            int token = next_token();
            if (token == tk_eof) break;
            if (!out.empty()) out += ' ';
            out += describe(token);
        }
        return out;
    }
    void switch_on(int sw) { warning_switches[sw].enabled = 1; }
};

TEST_F(Lexer, Operators) {
    struct row {
        const char* text;
        const char* tokens;
    };
    // The longest operator wins, so "+++" gives 30 and 40, that is ++ and then +. A shift
    // assignment has no code of its own: "<<=" comes out as 46 and 82, << and =. Three dots are
    // keyword 42, while two dots are two tokens 39.
    const row rows[] = {
        {";{}[]():,?", "1 2 3 4 5 6 7 8 9 115"},
        {"++ += + -- -= -> -", "30 70 40 31 71 52 41"},
        {"* *= / /= % %= ^ ^=", "42 72 43 73 44 74 49 79"},
        {"& &= && | |= ||", "47 77 53 48 78 54"},
        {"< <= << > >= >>", "63 62 46 65 64 45"},
        {"a<<=2", "id:a 46 82 21:2"},
        {"x>>=1", "id:x 45 82 21:1"},
        {"! != = == ~", "162 61 82 60 164"},
        {"a.b ... ..", "id:a 39 id:b 19:42 39 39"},
        {"\\ # \x01", "117 118 119"},
        {"+++", "30 40"},
    };
    for (const row& r : rows) EXPECT_EQ(tokens(r.text), r.tokens) << r.text;
    EXPECT_EQ(reported(), "");
}

TEST_F(Lexer, KeywordsAndIdentifiers) {
    EXPECT_EQ(tokens("int sizeof x _asm _AX far"), "19:0 116 id:x 19:182 id:_AX 19:39");
    lex("_AL");
    ASSERT_EQ(next_token(), tk_ident);
    EXPECT_EQ(lexer.current_symbol->kind, kind_register);
    // An L is dropped when a quote follows it directly: L'a' is the int constant 97 and L"b" an
    // ordinary string, while L alone and Lx stay identifiers.
    EXPECT_EQ(tokens("L Lx L'a' L\"b\""), "id:L id:Lx 21:97 str1:b");
}

TEST_F(Lexer, IdentifiersAreSignificantToThirtyTwoCharacters) {
    std::string prefix(32, 'q');
    lex(prefix + "_first_tail " + prefix + "_second " + prefix);
    ASSERT_EQ(next_token(), tk_ident);
    symbol* first = lexer.current_symbol;
    EXPECT_EQ(std::string(lexer.ident_text), prefix);
    ASSERT_EQ(next_token(), tk_ident);
    EXPECT_EQ(lexer.current_symbol, first);
    ASSERT_EQ(next_token(), tk_ident);
    EXPECT_EQ(lexer.current_symbol, first);
    EXPECT_EQ(next_token(), tk_eof);
}

TEST_F(Lexer, NameSpaceRequestIsResetAfterIdentifiersOnly) {
    lex("struct tag tag");
    // The request serves one identifier. Reading the first tag clears it to 0, so the second,
    // spelled the same, is looked up as an ordinary name and yields another symbol.
    lexer.name_space_request = ns_tag;
    EXPECT_EQ(next_token(), tk_keyword);
    EXPECT_EQ(lexer.name_space_request, ns_tag);  // kept across the keyword
    EXPECT_EQ(next_token(), tk_ident);
    symbol* tag = lexer.current_symbol;
    EXPECT_EQ(name_space_of(tag), ns_tag);
    EXPECT_EQ(lexer.name_space_request, 0);
    EXPECT_EQ(next_token(), tk_ident);
    EXPECT_NE(lexer.current_symbol, tag);  // the ordinary name
    EXPECT_EQ(name_space_of(lexer.current_symbol), ns_ordinary);
}

TEST_F(Lexer, Numbers) {
    struct row {
        const char* text;
        const char* tokens;
    };
    // Code 21 is an int constant, 25 a long one and 23 a floating one. The base matters: 0xFFFF
    // stays 21 because it fits 16 bits, while decimal 65535 is 25. The 9 in 09.5 is no octal
    // error, because the point makes the number decimal.
    const row rows[] = {
        {"0 7 32767 017 0x1F 0XfF", "21:0 21:7 21:32767 21:15 21:31 21:255"},
        {"0xFFFF 65535", "21:65535 25:65535"},
        // a U constant is unsigned int while it fits 16 bits
        {"40000u 123u 123U 70000u 0xFF00U", "21:40000 21:123 21:123 25:70000 21:65280"},
        {"5l 5L 5ul 5UL 5lu 5LU", "25:5 25:5 25:5 25:5 25:5 25:5"},
        {"0x", "21:0"},
        {"1.5 .25 1e3 1.5E-2 2e+1 3f", "23:1.5 23:0.25 23:1000 23:0.015 23:20 23:3"},
        // a floating constant takes one f, F, l or L as its suffix
        {"1.5f 1e5F 2.0L .5l 3fl 1.5fx", "23:1.5 23:100000 23:2 23:0.5 23:3 23:1.5 id:x"},
        {"1e;", "23:1 1"},
        {"0.5 09.5", "23:0.5 23:9.5"},
        {"4294967296", "25:0"},  // wraps at 32 bits, still long
    };
    for (const row& r : rows) EXPECT_EQ(tokens(r.text), r.tokens) << r.text;
    EXPECT_EQ(reported(), "");
}

TEST_F(Lexer, LongConstantsWarnWithCil) {
    switch_on(sw_cil);
    // The warning goes with code 25, so four long constants give four lines. Octal 0177777 is
    // 65535 and stays an int, 0200000 is 65536 and becomes long. 2147483648 sets the sign bit of
    // the 32-bit value and therefore prints as negative.
    EXPECT_EQ(tokens("40000 0x10000 0177777 0200000 2147483648 40000u 0xFFFF"),
              "25:40000 25:65536 21:65535 25:65536 25:-2147483648 21:40000 21:65535");
    EXPECT_EQ(reported(),
              "  Warning t.c(7): constant is long\r\n"
              "  Warning t.c(7): constant is long\r\n"
              "  Warning t.c(7): constant is long\r\n"
              "  Warning t.c(7): constant is long\r\n");
}

TEST_F(Lexer, NumberSyntaxErrors) {
    struct row {
        const char* text;
        const char* tokens;
        int errors;
    };
    // A malformed number still yields one token and one error for its whole length: 1.2.3 returns
    // 1.2 and the rest is swallowed instead of coming back as a second number.
    const row rows[] = {
        {"09", "21:9", 1},
        {"08", "21:8", 1},
        {"1.2.3", "23:1.2", 1},
        {"0x1.5", "23:0", 1},
        {"12x", "21:12", 1},
        {"0x0x1", "21:1", 1},
    };
    for (const row& r : rows) {
        reset_diagnostics();
        EXPECT_EQ(tokens(r.text), r.tokens) << r.text;
        EXPECT_EQ(diag.error_count, r.errors) << r.text;
    }
    EXPECT_NE(reported().find("Error t.c(7): number syntax\r\n"), std::string::npos);
}

TEST_F(Lexer, OverlongNumbersStayInTheirBuffer) {
    std::string digits(200, '1');
    EXPECT_EQ(tokens(digits + ".5 ;").substr(0, 3), "23:");
    EXPECT_EQ(next_token(), tk_eof);
    std::string longer = "0." + std::string(300, '5');
    // %g prints six significant digits, so the result is the same however many of the fives beyond
    // those are kept.
    EXPECT_EQ(tokens(longer), "23:0.555556");
}

TEST_F(Lexer, CharacterConstants) {
    struct row {
        const char* text;
        const char* tokens;
    };
    // The first character goes into the lowest byte: 'ab' is 98 * 256 + 97 = 25185. '\x1FF\x2FE'
    // keeps FF and FE and packs to 0xFEFF, which is 65279, while a lone '\xe9' is sign-extended to
    // -23. An octal escape takes at most three digits, so '\1234' is 52 * 256 + 83 = 13395.
    const row rows[] = {
        {"'a' 'ab' 'abcd'", "21:97 21:25185 21:1684234849"},
        {"'\\377' '\\n' '\\0' '\\x41' '\\''", "21:-1 21:10 21:0 21:65 21:39"},
        {"'' '\\\\'", "21:0 21:92"},
        {"'\\1234'", "21:13395"},  // \123 then '4'
        // one character: its low byte, signed; more: the low bytes packed
        {"'\\xFFFF' '\\x1FF\\x2FE' '\\xe9' L'ab'", "21:-1 21:65279 21:-23 21:25185"},
    };
    for (const row& r : rows) EXPECT_EQ(tokens(r.text), r.tokens) << r.text;
    EXPECT_EQ(reported(), "");
    // The fifth character is dropped with an error, but the scan goes on to the closing quote, so
    // x is the next token.
    EXPECT_EQ(tokens("'abcde' x"), "21:1684234849 id:x");
    EXPECT_EQ(reported(), "Error t.c(7): character constant too long\r\n");
}

TEST_F(Lexer, UnclosedCharacterConstantStopsAtTheLineEnd) {
    EXPECT_EQ(tokens("'ab"), "21:25185");
    EXPECT_EQ(tokens("'\\"), "21:92");
}

TEST_F(Lexer, LiteralCharacters) {
    // A hex escape ends at the first character that is no hex digit, so \x41g is 0x41 and then g,
    // and a long one keeps its low 16 bits: \x12345 gives 0x2345. In \q and \8 the backslash is
    // simply dropped. The raw byte 0xe9 comes back as a positive value.
    lex("\\a\\b\\f\\n\\r\\t\\v\\q\\x41g\\x12345\\101\\0\\8\xe9\"rest");
    const int expected[] = {7, 8, 12, 10, 13, 9, 11, 'q', 0x41, 'g', 0x2345, 65, 0, '8', 0xe9};
    for (int value : expected) EXPECT_EQ(literal_char('"'), value);
    EXPECT_EQ(literal_char('"'), -1);  // the terminator, consumed
    EXPECT_EQ(*src.main_buffer.cursor, 'r');
    // The first two calls take a and b. After that the cursor must stay on the NUL at offset 2
    // however often literal_char is called; moving on would leave the buffer.
    lex("ab");
    literal_char('"');
    literal_char('"');
    EXPECT_EQ(literal_char('"'), -1);  // end of text, not consumed
    EXPECT_EQ(literal_char('"'), -1);
    EXPECT_EQ(src.main_buffer.cursor, text.data() + 2);
    lex("\\xffff\"");
    EXPECT_EQ(literal_char('"'), 0xFFFF);  // never taken for the terminator
    EXPECT_EQ(literal_char('"'), -1);
}

TEST_F(Lexer, StringLiteralsTakeSerialNumbers) {
    EXPECT_EQ(tokens("\"ab\" \"c\\\"d\" \"\""), "str1:ab str2:c\"d str3:");
    // string_serial is the number the next literal will get, so three literals leave it at 4; the
    // empty one uses up a number too.
    EXPECT_EQ(lexer.string_serial, 4);
}

TEST_F(Lexer, SpacingAdvice) {
    switch_on(sw_spc);
    struct row {
        const char* text;
        const char* reported;
    };
    // The following character decides: "==" is an operator of its own and draws no advice, and ';'
    // may be followed by another ';' or by ')', as in "for (;;)".
    const row rows[] = {
        {"x=1", "  Warning t.c(7): ' ' advised after '='\r\n"},
        {"x==1", ""},
        {"x= 1", ""},
        {"f(a,b)", "  Warning t.c(7): ' ' advised after ','\r\n"},
        {"f(a, b)", ""},
        {"for (;;)", ""},
        {"a;b", "  Warning t.c(7): ' ' advised after ';'\r\n"},
        {"c?d:e", "  Warning t.c(7): ' ' advised after '?'\r\n"
                  "  Warning t.c(7): ' ' advised after ':'\r\n"},
        {"if(x)", "  Warning t.c(7): ' ' advised after 'if'\r\n"},
        {"while(x)", "  Warning t.c(7): ' ' advised after 'while'\r\n"},
        {"return;", ""},
        {"default:", ""},
        {"if\tx", ""},
        {"int(x)", ""},  // only statement keywords
        {"sizeof(x)", ""},
        {"else{", "  Warning t.c(7): ' ' advised after 'else'\r\n"},
        // a form feed is a blank, but not one of the characters that may
        // follow a statement keyword
        {"goto\fx", "  Warning t.c(7): ' ' advised after 'goto'\r\n"},
        {"x;\fy", ""},
        // a line feed left in the text may follow ';' but not '=' (these
        // two rows come last: their line feeds advance the line)
        {"x=\ny", "  Warning t.c(7): ' ' advised after '='\r\n"},
        {"a;\nb", ""},
    };
    for (const row& r : rows) {
        // reported() grows over the whole test, so the length before a row marks where the row's
        // own messages start.
        long before = long(reported().size());
        tokens(r.text);
        EXPECT_EQ(reported().substr(before), r.reported) << r.text;
    }
}

TEST_F(Lexer, IllegalCharactersAreSkipped) {
    EXPECT_EQ(tokens("a $ @ ` \x7f \xe9 b"), "id:a id:b");
    EXPECT_EQ(reported(),
              "Error t.c(7): illegal character '$' [0x24]\r\n"
              "Error t.c(7): illegal character '@' [0x40]\r\n"
              "Error t.c(7): illegal character '`' [0x60]\r\n"
              "Error t.c(7): illegal character '' [0x7f]\r\n"
              "Error t.c(7): illegal character '\xe9' [0xe9]\r\n");
}

TEST_F(Lexer, LineFeedsInTheTextAdvanceTheLine) {
    lex("a\r\n\r\nb");
    EXPECT_EQ(next_token(), tk_ident);
    EXPECT_EQ(lexer.token_line, 7);
    EXPECT_EQ(next_token(), tk_ident);
    EXPECT_EQ(lexer.token_line, 9);
}

TEST_F(Lexer, PeekCharSkipsBlanksWithoutCountingLines) {
    // peek_char looks across the line feed, yet token_line stays 7 and the parenthesis is still
    // there for next_token. With only blanks left it returns 0.
    lex(" \t\n  (x");
    EXPECT_EQ(peek_char(), '(');
    EXPECT_EQ(peek_char(), '(');
    EXPECT_EQ(lexer.token_line, 7);
    EXPECT_EQ(next_token(), tk_lparen);
    lex("  \n ");
    EXPECT_EQ(peek_char(), 0);
}

TEST_F(Lexer, AsmLinesEndAtTheEndOfTheLine) {
    lex("mov ax, bx");
    // In mode 1 an identifier is returned by its spelling alone, so bx must not turn up in the
    // symbol table afterwards.
    lexer.asm_line_mode = 1;
    EXPECT_EQ(next_token(), tk_ident);
    EXPECT_EQ(lexer.current_symbol, nullptr);  // no lookup
    EXPECT_STREQ(lexer.ident_text, "mov");
    EXPECT_EQ(next_token(), tk_ident);
    EXPECT_EQ(next_token(), tk_comma);
    EXPECT_EQ(next_token(), tk_ident);
    EXPECT_EQ(find_symbol("bx", ns_ordinary), nullptr);
    // The end of the line comes back as a semicolon although the text has none, and the mode goes
    // from 1 to 2 with it.
    EXPECT_EQ(next_token(), tk_semi);
    EXPECT_EQ(lexer.asm_line_mode, 2);
    src.end_of_input = 1;
    EXPECT_EQ(next_token(), tk_eof);
}

TEST_F(Lexer, EndOfInputIsSticky) {
    lex("x");
    EXPECT_FALSE(end_of_unit());
    EXPECT_EQ(next_token(), tk_ident);
    EXPECT_EQ(next_token(), tk_eof);
    EXPECT_TRUE(end_of_unit());
    EXPECT_EQ(next_token(), tk_eof);
}

TEST_F(Lexer, PushBackKeepsOneTokenCode) {
    lex("a b");
    // peek_token lexes a and stores only its code in pushback; the spelling stays in the shared
    // lexer fields, which after a peek describe the peeked token. The first get_token hands back
    // the stored code and sets pushback to -1, and the second lexes b.
    EXPECT_EQ(peek_token(), tk_ident);
    EXPECT_EQ(lexer.pushback, tk_ident);
    EXPECT_STREQ(lexer.ident_text, "a");
    EXPECT_EQ(get_token(), tk_ident);
    EXPECT_EQ(lexer.pushback, -1);
    EXPECT_EQ(get_token(), tk_ident);
    EXPECT_STREQ(lexer.ident_text, "b");
}

// The keyword codes, grouped by code; each word is looked up through the
// symbol table as the lexer does it.
TEST_F(Lexer, EveryKeywordHasItsCode) {
    struct row {
        int code;
        const char* words;
    };
    const row rows[] = {
        {0, "int _segment"}, {1, "unsigned"}, {2, "char"}, {4, "short"}, {6, "long"},
        {8, "float"}, {9, "double"}, {10, "struct"}, {11, "union"}, {12, "void"},
        {13, "enum"}, {14, "register"}, {25, "const"}, {33, "auto"}, {34, "extern"},
        {35, "typedef"},
        {37, "cdecl _cdecl pascal _pascal _fastcall _loadds _export _saveregs _seg "
             "_segname __handle __ss _cs _ds _es _ss"},
        {39, "far _far"}, {40, "huge _huge"}, {41, "near _near"}, {43, "volatile"},
        {44, "interrupt _interrupt"}, {45, "static"}, {46, "_based"}, {48, "signed"},
        {170, "goto"}, {171, "return"}, {172, "if"}, {173, "while"}, {174, "else"},
        {175, "switch"}, {176, "case"}, {177, "break"}, {178, "continue"}, {179, "do"},
        {180, "default"}, {181, "for"}, {182, "asm _asm"},
    };
    int words = 0;
    for (const row& r : rows) {
        lex(r.words);
        for (;;) {
            int token = next_token();
            if (token == tk_eof) break;
            words++;
            EXPECT_EQ(token, tk_keyword) << lexer.ident_text;
            EXPECT_EQ(lexer.token_value, r.code) << lexer.ident_text;
        }
    }
    EXPECT_EQ(tokens("sizeof"), "116");
    // The rows hold 59 words, and sizeof is the sixtieth because its own token code keeps it out
    // of the loop. A new keyword needs a place in a row and a change to this number.
    EXPECT_EQ(words + 1, 60);  // with sizeof, every keyword of the table
    // The pseudo-registers: predefined register variables of unsigned type.
    const row registers[] = {
        {bt_unsigned, "_AX _BX _CX _DX _CS _DS _SS _ES _SP _BP _DI _SI _FLAGS"},
        {bt_uchar, "_AL _AH _BL _BH _CL _CH _DL _DH"},
    };
    int names = 0;
    for (const row& r : registers) {
        lex(r.words);
        // The loop ends at the first token that is no identifier, so a name lexed as anything else
        // shows up as a count below 21.
        while (next_token() == tk_ident) {
            names++;
            EXPECT_EQ(lexer.current_symbol->kind, kind_register) << lexer.ident_text;
            EXPECT_EQ(lexer.current_symbol->flags, sf_defined | sf_used) << lexer.ident_text;
            EXPECT_EQ(type_low32(lexer.current_symbol->type), uint32_t(r.code)) << lexer.ident_text;
        }
    }
    EXPECT_EQ(names, 21);
    EXPECT_EQ(reported(), "");
}

TEST_F(Lexer, CharacterClasses) {
    EXPECT_EQ(char_class[0], cc_end);
    EXPECT_EQ(char_class['\n'], cc_newline);
    for (int c : {9, 11, 12, 13, 0x1A, 32}) EXPECT_EQ(char_class[c], cc_blank) << c;
    for (int c : {int('$'), int('@'), int('`'), 0x7F, 0x80, 0xFF, 0x02, 0x1B}) EXPECT_EQ(char_class[c], cc_illegal) << c;
    EXPECT_EQ(char_class['_'], cc_ident);
    EXPECT_EQ(char_class['Z'], cc_ident);
    EXPECT_EQ(char_class['9'], cc_digit);
    // For an operator character the class is the token code of that character standing alone: the
    // Operators test expects the same 63, 65 and 162.
    EXPECT_EQ(char_class['<'], 63);
    EXPECT_EQ(char_class['>'], 65);
    EXPECT_EQ(char_class['!'], 162);
}

}  // namespace
