// The fingerprint that tells a finding again in a later run: a hash of its
// rule id, its file (as nerak shows it) and the text of its source line
// with the white space at both ends trimmed, so that a finding that only
// moved to another line keeps it.  SARIF logs carry it under
// partialFingerprints[line_fingerprint_key]; --baseline matches on it.
#pragma once
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nerak {

inline constexpr char line_fingerprint_key[] = "nerakLineText/v1";

// 16 hexadecimal digits.
std::string line_fingerprint(std::string_view rule_id, std::string_view file, std::string_view line_text);

// The text of line n (from 1) of files read through it, without its line
// end; empty for a line or file that is not there.  The last few files
// are kept, as the findings of one unit and its headers come together.
class source_lines {
public:
    std::string line(const std::string& path, int n);

private:
    static constexpr size_t kept_files = 32;
    struct text {
        std::string bytes;
        std::vector<size_t> starts;  // offset of each line
    };
    const text& file(const std::string& path);
    std::unordered_map<std::string, text> files_;
    std::list<std::string> order_;  // oldest first
};

}  // namespace nerak
