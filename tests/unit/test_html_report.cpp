// The pieces of nerak's HTML report with crisp contracts: the escaping of
// what the checked program brings (every byte shows as itself or as \xNN,
// none is markup), the SHA-256 its pages' Content-Security-Policy names
// their style and script by, the date a test can fix, and what a report
// shows of findings its sources cannot place.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "nerak/html_escape.h"
#include "nerak/html_report.h"
#include "nerak/sha256.h"

namespace {

TEST(HtmlText, EveryByteShowsAsItselfOrAsItsValue) {
    const struct {
        std::string bytes, plain, marked;
    } cases[] = {
        {"<a href='x'>&\"", "&lt;a href=&#39;x&#39;&gt;&amp;&quot;", "&lt;a href=&#39;x&#39;&gt;&amp;&quot;"},
        {"tab\tkept", "tab\tkept", "tab\tkept"},
        {"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80",
         "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"},
        // Not UTF-8: a lone byte, an overlong '/', a surrogate, past U+10FFFF,
        // a sequence cut short by the end; a run of them is one span.
        {"a\xff\xfe" "b", "a\\xFF\\xFEb", "a<span class=\"x\">\\xFF\\xFE</span>b"},
        {"\xc0\xaf", "\\xC0\\xAF", "<span class=\"x\">\\xC0\\xAF</span>"},
        {"\xed\xa0\x80", "\\xED\\xA0\\x80", "<span class=\"x\">\\xED\\xA0\\x80</span>"},
        {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80", "<span class=\"x\">\\xF4\\x90\\x80\\x80</span>"},
        {"x\xe2\x82", "x\\xE2\\x82", "x<span class=\"x\">\\xE2\\x82</span>"},
        // Controls, a C1 control, a bidi override and a zero-width space.
        {std::string("\r\0\x1b\x7f", 4), "\\x0D\\x00\\x1B\\x7F", "<span class=\"x\">\\x0D\\x00\\x1B\\x7F</span>"},
        {"\xc2\x85", "\\xC2\\x85", "<span class=\"x\">\\xC2\\x85</span>"},
        {"if\xe2\x80\xae<", "if\\xE2\\x80\\xAE&lt;", "if<span class=\"x\">\\xE2\\x80\\xAE</span>&lt;"},
        {"\xe2\x80\x8b", "\\xE2\\x80\\x8B", "<span class=\"x\">\\xE2\\x80\\x8B</span>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nerak::html_text(c.bytes), c.plain) << c.bytes;
        EXPECT_EQ(nerak::html_text(c.bytes, true), c.marked) << c.bytes;
    }
}

TEST(HtmlText, CodeSpansOfTheRuleData) {
    EXPECT_EQ(nerak::html_with_code("use `-w-x` or `a<b`."), "use <code>-w-x</code> or <code>a&lt;b</code>.");
    EXPECT_EQ(nerak::html_with_code("an odd ` stays"), "an odd ` stays");
}

TEST(Sha256, KnownDigests) {
    const struct {
        std::string text, base64;
    } cases[] = {
        {"", "47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU="},
        {"abc", "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0="},
        // 56 bytes: the length no longer fits the block it ends in.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "JI1qYdIGOLjlwCaTDD5gOaM85Flk/yFn9uzt1BnbBsE="},
        {std::string(64, 'a'), "/+BU/nrgy23GXDr5th1SCfQ5hR20PQulmXM33xVGaOs="},
        {std::string(1000, 'x'), "RPg1RJSlugO6F5Ko0+nFNMR6kYGYD956P0SwbvKufH8="},
    };
    for (const auto& c : cases) EXPECT_EQ(nerak::sha256_base64(c.text), c.base64) << c.text.size();
}

TEST(ReportDate, SourceDateEpochFixesIt) {
    setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
    EXPECT_EQ(nerak::report_date(), "2023-11-14 22:13:20 UTC");
    setenv("SOURCE_DATE_EPOCH", "soon", 1);
    EXPECT_NE(nerak::report_date(), "2023-11-14 22:13:20 UTC");
    unsetenv("SOURCE_DATE_EPOCH");
}

std::string file_text(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

nerak::html_finding finding(const std::string& file, int line, const std::string& message) {
    nerak::html_finding f;
    f.rule.id = "P1-117";
    f.file = f.path = file;
    f.line = line;
    f.message = message;
    return f;
}

// A finding reported twice (a header's, by two units) counts once; one
// past the end of its file, or in a file that cannot be read, is still
// shown, ahead of the source; a failure of the run is on the index.
TEST(HtmlReport, FindingsTheSourceCannotPlace) {
    char dir[] = "/tmp/nerak-html-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::filesystem::path root(dir);
    std::ofstream(root / "a.c") << "int a;\n";
    nerak::html_report report;
    report.add(finding((root / "a.c").string(), 1, "first"));
    report.add(finding((root / "a.c").string(), 1, "first"));
    report.add(finding((root / "a.c").string(), 9, "past the end"));
    report.add(finding((root / "gone.c").string(), 2, "unread"));
    report.add_failure("pass1 failed on '<b>.c'");
    report.write((root / "report").string(), "nerak a.c", 2);
    std::string index = file_text(root / "report" / "index.html");
    EXPECT_NE(index.find("id=\"total-error\">3<"), std::string::npos);
    EXPECT_NE(index.find("<li class=\"error\">pass1 failed on &#39;&lt;b&gt;.c&#39;</li>"), std::string::npos);
    std::string a = file_text(root / "report" / "files" / "1.html");
    size_t loose = a.find("past the end"), source = a.find("id=\"L1\"");
    EXPECT_TRUE(loose != std::string::npos && source != std::string::npos && loose < source);
    std::string gone = file_text(root / "report" / "files" / "2.html");
    EXPECT_NE(gone.find("The source cannot be shown"), std::string::npos);
    EXPECT_NE(gone.find("unread"), std::string::npos);
    std::filesystem::remove_all(root);
}

}  // namespace
