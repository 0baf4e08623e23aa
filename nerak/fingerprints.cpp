// Line fingerprints: FNV-1a over the rule id, the file and the trimmed
// line text, each piece ended by a NUL so that no two splits of the same
// bytes collide.
#include "nerak/fingerprints.h"

#include <algorithm>

#include "nerak/file_text.h"

namespace nerak {

namespace {

// Sources larger than this give empty line texts.
constexpr size_t source_limit = 64 * mib;

std::string_view trimmed(std::string_view s) {
    const char* blanks = " \t\r\n\f\v";
    size_t a = s.find_first_not_of(blanks);
    if (a == std::string_view::npos) return {};
    size_t b = s.find_last_not_of(blanks);
    return s.substr(a, b + 1 - a);
}

}  // namespace

std::string line_fingerprint(std::string_view rule_id, std::string_view file, std::string_view line_text) {
    uint64_t h = 14695981039346656037ull;
    auto add = [&](std::string_view piece) {
        for (unsigned char c : piece) h = (h ^ c) * 1099511628211ull;
        h = (h ^ 0) * 1099511628211ull;
    };
    add(rule_id);
    add(file);
    add(trimmed(line_text));
    static const char hex[] = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; i--, h >>= 4) out[size_t(i)] = hex[h & 15];
    return out;
}

const source_lines::text& source_lines::file(const std::string& path) {
    auto it = files_.find(path);
    if (it != files_.end()) return it->second;
    if (files_.size() >= kept_files) {
        files_.erase(order_.front());
        order_.pop_front();
    }
    text t;
    std::string why;
    if (!read_file_text(path, source_limit, &t.bytes, &why)) t.bytes.clear();
    t.starts.push_back(0);
    for (size_t i = 0; i < t.bytes.size(); i++)
        if (t.bytes[i] == '\n') t.starts.push_back(i + 1);
    order_.push_back(path);
    return files_.emplace(path, std::move(t)).first->second;
}

std::string source_lines::line(const std::string& path, int n) {
    if (n < 1 || path.empty()) return "";
    const text& t = file(path);
    if (size_t(n) > t.starts.size()) return "";
    size_t from = t.starts[size_t(n) - 1];
    size_t to = size_t(n) < t.starts.size() ? t.starts[size_t(n)] : t.bytes.size();
    if (from >= t.bytes.size()) return "";
    std::string s = t.bytes.substr(from, to - from);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

}  // namespace nerak
