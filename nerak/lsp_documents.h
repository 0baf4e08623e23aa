// The language server's documents: the files the editor has open, with the
// text of their buffers, found by URI or by path; the file URIs; and the
// positions of the protocol, whose columns count UTF-16 code units.
#pragma once
#include <map>
#include <string>
#include <string_view>

namespace nerak {

// The path of a file: URI ("file:///a%20b/c.c" is "/a b/c.c"); empty for
// another scheme or a URI that names no absolute path.
std::string path_of_uri(const std::string& uri);
// The file: URI of an absolute path, reserved bytes percent-encoded.
std::string uri_of_path(const std::string& path);

struct document {
    int id = 0;             // names the folder of its copy in the temporary directory
    std::string uri, path;  // path: absolute and normal
    std::string text;
    long long version = 0;
};

class document_store {
public:
    // Opens (or replaces) the document of uri; nullptr when the URI names
    // no file.
    document* open(const std::string& uri, std::string text, long long version);
    document* find(const std::string& uri);
    document* find_path(const std::string& path);
    document* find_id(int id);
    void close(const std::string& uri);

private:
    std::map<std::string, document> by_uri_;
    int last_id_ = 0;
};

// Line number line (from 0) of text, without its line end; empty past the end.
std::string_view line_of(const std::string& text, int line);
// The protocol's column of byte offset bytes in a line: its UTF-16 units.
int utf16_column(std::string_view line, size_t bytes);

}  // namespace nerak
