// Reading the finding channel with the JSON library, one line at a time.
#include "nerak/channel_lines.h"

#include <nlohmann/json.hpp>

namespace nerak {

namespace {

// Gives otherwise when the key is missing, null or of another JSON type, so a malformed field
// never throws. Numbers must be JSON integers: "line": 12 gives 12, while 12.0 or "12" gives
// otherwise. They are read as long long and then narrowed to T.
template <typename T>
T field(const nlohmann::json& j, const char* key, T otherwise) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return otherwise;
    if constexpr (std::is_same_v<T, std::string>) {
        return it->is_string() ? it->template get<std::string>() : otherwise;
    } else if constexpr (std::is_same_v<T, bool>) {
        return it->is_boolean() ? it->template get<bool>() : otherwise;
    } else {
        return it->is_number_integer() ? T(it->template get<long long>()) : otherwise;
    }
}

void take_line(const std::string& line, channel_record* r) {
    // The false turns off exceptions, so a line cut short by a crash comes back discarded and is
    // passed over.
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return;
    std::string type = field<std::string>(j, "type", "");
    if (type == "finding") {
        channel_finding f;
        f.pass = field<int>(j, "pass", 1);
        f.msg = field<int>(j, "msg", 0);
        f.kind = field<std::string>(j, "kind", "warning");
        f.switch_name = field<std::string>(j, "switch", "");
        f.file = field<std::string>(j, "file", "");
        f.line = field<int>(j, "line", 0);
        f.col = field<int>(j, "col", 0);
        f.function = field<std::string>(j, "function", "");
        f.text = field<std::string>(j, "text", "");
        f.printed = field<bool>(j, "printed", true);
        f.suppressed = field<bool>(j, "suppressed", false);
        f.header_guarded = field<bool>(j, "header_guarded", false);
        r->findings.push_back(std::move(f));
    } else if (type == "file") {
        r->files.push_back({field<std::string>(j, "file", ""), field<std::string>(j, "includer", ""),
                            field<bool>(j, "guarded", false)});
    } else if (type == "end") {
        r->ended = true;
        r->exit = field<int>(j, "exit", 0);
    } else {
        // Leaves before present is set, so a channel holding only unknown types still counts as
        // having no record.
        return;
    }
    r->present = true;
}

}  // namespace

channel_record read_channel(const std::string& bytes) {
    channel_record r;
    size_t at = 0;
    while (at < bytes.size()) {
        // A last line without its newline ends at the end of the bytes. For "a\n\nb" the lines
        // start at 0, 2 and 3; the one at 2 has end equal to at and is skipped as empty.
        size_t end = bytes.find('\n', at);
        if (end == std::string::npos) end = bytes.size();
        if (end > at) take_line(bytes.substr(at, end - at), &r);
        at = end + 1;
    }
    return r;
}

}  // namespace nerak
