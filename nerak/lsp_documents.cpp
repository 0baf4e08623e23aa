// Documents, URIs and positions.
#include "nerak/lsp_documents.h"

#include <filesystem>

#include "nerak/percent_encoding.h"

namespace nerak {

namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string path_of_uri(const std::string& uri) {
    const std::string scheme = "file://";
    if (uri.compare(0, scheme.size(), scheme) != 0) return "";
    size_t start = uri.find('/', scheme.size());  // past an authority ("file://host/...")
    if (start == std::string::npos) return "";
    std::string path;
    for (size_t i = start; i < uri.size(); i++) {
        char c = uri[i];
        if (c == '?' || c == '#') break;
        int high = c == '%' && i + 2 < uri.size() ? hex_value(uri[i + 1]) : -1;
        int low = high >= 0 ? hex_value(uri[i + 2]) : -1;
        if (low >= 0) {
            path += char(high * 16 + low);
            i += 2;
        } else {
            path += c;
        }
    }
    if (path.find('\0') != std::string::npos) return "";
    return std::filesystem::path(path).lexically_normal().string();
}

// A path keeps its separators and the sub-delimiters a path segment may
// hold as they are.
std::string uri_of_path(const std::string& path) {
    return "file://" + percent_encoded(path, "/-._~!$&'()*+,;=:@");
}

document* document_store::open(const std::string& uri, std::string text, long long version) {
    std::string path = path_of_uri(uri);
    if (path.empty()) return nullptr;
    document& d = by_uri_[uri];
    if (d.id == 0) d.id = ++last_id_;
    d.uri = uri;
    d.path = path;
    d.text = std::move(text);
    d.version = version;
    return &d;
}

document* document_store::find(const std::string& uri) {
    auto it = by_uri_.find(uri);
    return it == by_uri_.end() ? nullptr : &it->second;
}

document* document_store::find_path(const std::string& path) {
    for (auto& [uri, d] : by_uri_)
        if (d.path == path) return &d;
    return nullptr;
}

document* document_store::find_id(int id) {
    for (auto& [uri, d] : by_uri_)
        if (d.id == id) return &d;
    return nullptr;
}

void document_store::close(const std::string& uri) { by_uri_.erase(uri); }

std::string_view line_of(const std::string& text, int line) {
    size_t at = 0;
    for (int i = 0; i < line; i++) {
        at = text.find('\n', at);
        if (at == std::string::npos) return {};
        at++;
    }
    size_t end = text.find('\n', at);
    std::string_view l(text.data() + at, (end == std::string::npos ? text.size() : end) - at);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    return l;
}

// A UTF-8 lead byte starts one unit, or two for a four-byte sequence (a
// surrogate pair); continuation bytes add none.  A byte that is no UTF-8
// counts as one, as an editor shows it replaced.
int utf16_column(std::string_view line, size_t bytes) {
    int units = 0;
    for (size_t i = 0; i < bytes && i < line.size(); i++) {
        unsigned char c = static_cast<unsigned char>(line[i]);
        if ((c & 0xC0) == 0x80) continue;
        units += c >= 0xF0 && c < 0xF8 ? 2 : 1;
    }
    return units;
}

}  // namespace nerak
