// The pieces of the finding channel with crisp contracts: the JSON string
// escaper (every line valid JSON and UTF-8, whatever bytes a message
// quotes), the include-guard shape of a header's text, and nerak's reader
// of the lines.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "common/json_text.h"
#include "nerak/channel_lines.h"
#include "pass1/preproc/guard_shape.h"

namespace {

// Passes the length along, so a zero byte inside the text is escaped instead of ending it.
std::string escaped(const std::string& bytes) {
    std::string out;
    append_json_string(out, bytes.data(), bytes.size());
    return out;
}

TEST(JsonText, EscapesWhatJsonAndUtf8Require) {
    // The bytes are std::string with explicit lengths where needed, since a literal with a zero
    // byte would otherwise be cut there. In a bad sequence the bytes are escaped one by one: the
    // cut pair e2 82 gives two escapes, while in c3 af ff the valid pair stays and ff alone is
    // escaped.
    const struct {
        std::string bytes, json;
    } cases[] = {
        {"plain 'x'", "\"plain 'x'\""},
        {"\"q\" \\ /", "\"\\\"q\\\" \\\\ /\""},
        {"\t\r\n", "\"\\t\\r\\n\""},
        {std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\\u007f\""},
        {std::string("a\0b", 3), "\"a\\u0000b\""},
        // Valid UTF-8 stays as it is.
        {"f\xc3\xafle \xe2\x82\xac \xf0\x9f\x98\x80", "\"f\xc3\xafle \xe2\x82\xac \xf0\x9f\x98\x80\""},
        // Anything else is its Latin-1 value: a lone byte, a cut sequence,
        // an overlong form, a surrogate, a value past U+10FFFF.
        {"\x81", "\"\\u0081\""},
        {"\xc3", "\"\\u00c3\""},
        {"\xe2\x82", "\"\\u00e2\\u0082\""},
        {"\xc0\xaf", "\"\\u00c0\\u00af\""},
        {"\xed\xa0\x80", "\"\\u00ed\\u00a0\\u0080\""},
        {"\xf4\x90\x80\x80", "\"\\u00f4\\u0090\\u0080\\u0080\""},
        {"\xc3\xaf\xff", "\"\xc3\xaf\\u00ff\""},
    };
    for (const auto& c : cases) {
        std::string json = escaped(c.bytes);
        EXPECT_EQ(json, c.json) << "bytes: " << c.bytes;
        // With false as the last argument, the parser returns a discarded value on bad input
        // instead of throwing, so a failure is reported with its text.
        EXPECT_FALSE(nlohmann::json::parse(json, nullptr, false).is_discarded()) << json;
    }
    std::string null_text;
    // A null pointer becomes the JSON value null without quotes, distinct from an empty string.
    append_json_string(null_text, nullptr);
    EXPECT_EQ(null_text, "null");
}

TEST(GuardShape, FindsTheGuardOnlyWhenItHoldsTheWholeText) {
    // An empty guard means that none was found. Directives inside comments and strings do not
    // count, and the #define may be absent. An #else is fine in a nested #if but not in the guard
    // itself. A backslash joins lines before LF or CR LF, but not before CR CR LF.
    const struct {
        const char* text;
        const char* guard;
    } cases[] = {
        {"#ifndef X_H\n#define X_H\nint f(void);\n#endif\n", "X_H"},
        {"/* x.h */\n  # ifndef X_H /* guard */\n#define X_H\n#endif // X_H\n\n", "X_H"},
        {"#if !defined(X_H)\n#define X_H\n#endif", "X_H"},
        {"#if ! defined X_H\n#define X_H\n#endif\n", "X_H"},
        {"#ifndef X_H\n#if A\n#else\n#endif\n#endif\n", "X_H"},
        {"/* a comment\n#endif\nover lines */\n#ifndef X_H\n#endif\n", "X_H"},
        {"#ifndef X_H\nchar *s = \"#endif /*\";\n#endif\n", "X_H"},
        {"#ifndef X_\\\nH\n#endif\n", "X_H"},
        {"#ifndef X_\\\r\nH\r\n#define X_H\r\n#endif\r\n", "X_H"},
        {"#ifndef X_H\\\r\r\n#endif\r\n", ""},
        // Text outside the guard, or no guard at all.
        {"int before;\n#ifndef X_H\n#endif\n", ""},
        {"#ifndef X_H\n#endif\nint after;\n", ""},
        {"#ifndef X_H\n#else\n#endif\n", ""},
        {"#ifndef X_H\n#endif\n#ifndef Y_H\n#endif\n", ""},
        {"#ifdef X_H\n#endif\n", ""},
        {"#if !defined(X_H) && 1\n#endif\n", ""},
        {"#ifndef X_H\nint f(void);\n", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(pass1::guard_macro_of(c.text), c.guard) << c.text;
}

TEST(ChannelLines, ReadsFindingsFilesAndTheEndAndPassesOverTheRest) {
    // Bad JSON, an unknown type and a line that is not an object stand between the good lines, and
    // the last line has no newline; reading must get past them to the end record.
    std::string bytes =
        "{\"type\":\"file\",\"file\":\"x.h\",\"includer\":\"t.c\",\"guarded\":true}\n"
        "not json\n"
        "{\"type\":\"finding\",\"pass\":1,\"msg\":107,\"kind\":\"warning\",\"switch\":\"nus\",\"file\":\"t.c\","
        "\"line\":4,\"col\":12,\"function\":\"main\",\"text\":\"a \\u0081\",\"printed\":false,"
        "\"suppressed\":true,\"header_guarded\":false}\n"
        "{\"type\":\"other\"}\n[1]\n"
        "{\"type\":\"end\",\"exit\":12}";
    nerak::channel_record r = nerak::read_channel(bytes);
    EXPECT_TRUE(r.present);
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(r.exit, 12);
    // A fatal check, since the lines below index the first element.
    ASSERT_EQ(r.files.size(), 1u);
    EXPECT_EQ(r.files[0].includer, "t.c");
    EXPECT_TRUE(r.files[0].guarded);
    ASSERT_EQ(r.findings.size(), 1u);
    const nerak::channel_finding& f = r.findings[0];
    EXPECT_EQ(f.msg, 107);
    EXPECT_EQ(f.switch_name, "nus");
    EXPECT_EQ(f.col, 12);
    // The escape for U+0081 comes back as the two UTF-8 bytes c2 81, not as the single byte 81.
    EXPECT_EQ(f.text, "a \xc2\x81");
    EXPECT_EQ(f.message(), "a \xc2\x81 in function main");
    EXPECT_FALSE(f.printed);
    EXPECT_TRUE(f.suppressed);
    EXPECT_FALSE(nerak::read_channel("").present);
    // Lines alone do not make a channel present: here one is not JSON and the other has a number
    // as its type.
    EXPECT_FALSE(nerak::read_channel("garbage\n{\"type\":3}\n").present);
}

}  // namespace
