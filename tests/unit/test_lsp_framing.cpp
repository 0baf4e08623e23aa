// The language server's framing and positions: bodies cut from a stream fed
// in any pieces, headers that cannot be used passed over without losing the
// messages after them, file URIs both ways, and UTF-16 columns.
#include <gtest/gtest.h>

#include "nerak/lsp_documents.h"
#include "nerak/lsp_framing.h"

using namespace nerak;

namespace {

// What the reader makes of a stream: "M:body" for each message, "E" for
// each header passed over.
std::string read_all(const std::string& stream, size_t piece) {
    frame_reader r;
    std::string seen, body, problem;
    for (size_t at = 0; at < stream.size(); at += piece) {
        r.feed(stream.data() + at, std::min(piece, stream.size() - at));
        for (;;) {
            frame_reader::result res = r.next(&body, &problem);
            if (res == frame_reader::result::none) break;
            seen += res == frame_reader::result::message ? "M:" + body + ";" : "E;";
        }
    }
    return seen;
}

}  // namespace

TEST(LspFraming, BodiesWhateverThePieces) {
    struct {
        std::string stream, want;
    } cases[] = {
        {framed("{}") + framed("[1,2]"), "M:{};M:[1,2];"},
        {"content-length:  3 \r\nContent-Type: x\r\n\r\nabc", "M:abc;"},
        {"Content-Length: 0\r\n\r\n" + framed("x"), "M:;M:x;"},
        {"Content-Length: x1\r\n\r\n" + framed("ok"), "E;M:ok;"},
        {"Content-Type: y\r\n\r\n" + framed("ok"), "E;M:ok;"},
        {"Content-Length: 12345678901\r\n\r\n" + framed("ok"), "E;M:ok;"},
        // A body past the limit is passed over as it comes, whatever it holds.
        {"Content-Length: 67108865\r\n\r\n" + std::string(67108865, '\n') + framed("ok"), "E;M:ok;"},
    };
    for (auto& c : cases)
        for (size_t piece : {size_t(1), size_t(7), size_t(1) << 20}) {
            if (piece == 1 && c.stream.size() > 100000) continue;
            EXPECT_EQ(read_all(c.stream, piece), c.want) << c.stream.substr(0, 40) << " in pieces of " << piece;
        }
}

TEST(LspFraming, HeaderWithoutEndIsBounded) {
    EXPECT_EQ(read_all(std::string(9000, 'x') + "\r\n\r\n" + framed("ok"), 4096), "E;M:ok;");
}

TEST(LspDocuments, UrisAndPaths) {
    struct {
        const char* uri;
        const char* path;
    } cases[] = {
        {"file:///a/b.c", "/a/b.c"},
        {"file:///a%20dir/b%25.c", "/a dir/b%.c"},
        {"file:///%6a%6B%6c%6D%6e%6F%30%39%41%46%61%66.c", "/jklmno09AFaf.c"},
        {"file://localhost/x/./y/../z.c", "/x/z.c"},
        {"file:///a/b.c?query#frag", "/a/b.c"},
        {"file:///a%00b.c", ""},
        {"untitled:Untitled-1", ""},
        {"file://", ""},
    };
    for (auto& c : cases) EXPECT_EQ(path_of_uri(c.uri), c.path) << c.uri;
    for (const char* p : {"/a dir/b%.c", "/x/z#1?.c", "/\xC3\xA9t\xC3\xA9.c"})
        EXPECT_EQ(path_of_uri(uri_of_path(p)), p);
    EXPECT_EQ(uri_of_path("/a b/c.c"), "file:///a%20b/c.c");
}

TEST(LspDocuments, LinesAndUtf16Columns) {
    std::string text = "one\r\n\xC3\xA9x\xF0\x9F\x98\x80y\nlast";
    EXPECT_EQ(line_of(text, 0), "one");
    EXPECT_EQ(line_of(text, 2), "last");
    EXPECT_EQ(line_of(text, 3), "");
    std::string_view l = line_of(text, 1);
    EXPECT_EQ(utf16_column(l, 2), 1);   // past the two bytes of U+00E9
    EXPECT_EQ(utf16_column(l, 3), 2);
    EXPECT_EQ(utf16_column(l, 7), 4);   // U+1F600 is a surrogate pair
    EXPECT_EQ(utf16_column(l, 99), 5);  // the line's end
}
