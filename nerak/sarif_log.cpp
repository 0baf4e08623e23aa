// Writing the SARIF log.  Keys are kept in the order written (ordered_json)
// so that the output is the same from run to run; text that is not valid
// UTF-8 (a message quoting an odd byte of the source) is replaced rather
// than refused.
#include "nerak/sarif_log.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <nlohmann/json.hpp>

#include "nerak/fingerprints.h"
#include "nerak/percent_encoding.h"
#include "nerak/version.h"

using ojson = nlohmann::ordered_json;

namespace nerak {

namespace {

const char* level_name(severity s) { return s == severity::warning ? "warning" : "error"; }

constexpr const char* root_id = "SRCROOT";

// An absolute, normal directory name ending in '/'.
std::string root_directory(const std::string& dir) {
    std::error_code ec;
    std::string d = std::filesystem::absolute(dir.empty() ? "." : dir, ec).lexically_normal().string();
    if (ec) d = "/";
    if (d.empty() || d.back() != '/') d += '/';
    return d;
}

// A file below the root as a URI relative to it; any other by its
// absolute file URI.
ojson artifact(const std::string& file, const std::string& root) {
    std::error_code ec;
    std::string abs = std::filesystem::absolute(file, ec).lexically_normal().string();
    if (!ec && abs.compare(0, root.size(), root) == 0 && abs.size() > root.size())
        return {{"uri", file_uri(abs.substr(root.size()))}, {"uriBaseId", root_id}};
    return {{"uri", file_uri(ec ? file : abs)}};
}

ojson location(const std::string& file, int line, int col, const std::string& root) {
    ojson phys = {{"artifactLocation", artifact(file, root)}};
    if (line > 0) {
        phys["region"] = {{"startLine", line}};
        if (col > 0) phys["region"]["startColumn"] = col;
    }
    return {{"physicalLocation", phys}};
}

// A stable name of a finding for code scanning to follow from run to
// run: its rule, file and message, and which of the equal ones it is.
std::string fingerprint(const sarif_result& r, const std::string& uri, int occurrence) {
    std::string key = r.rule.id + '\n' + uri + '\n' + r.message + '\n' + std::to_string(occurrence);
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : key) h = (h ^ c) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

ojson rule_object(const message_rule& r, severity level) {
    ojson rule = {{"id", r.id}};
    if (!r.switch_name.empty()) rule["name"] = r.switch_name;
    rule["shortDescription"] = {{"text", r.text}};
    // The rule's description is its message until the catalogue carries
    // a rule text.
    rule["fullDescription"] = {{"text", r.text}};
    // HELP: rule["help"] = {{"text", ...}, {"markdown", ...}} goes here, from
    // the rule data's text, example and fix, once the catalogue has them.

    ojson config = {{"level", level_name(level)}};
    if (!r.enabled_by_default) config["enabled"] = false;
    rule["defaultConfiguration"] = config;
    if (!r.switch_name.empty()) rule["properties"] = {{"switch", r.switch_name}};
    return rule;
}

}  // namespace

std::string file_uri(const std::string& name) {
    std::string out = !name.empty() && name[0] == '/' ? "file://" : "";
    return out + percent_encoded(name, "-._~/");
}

std::string sarif_log::text() const {
    // Rules in catalogue order, each once; results point at them by index.
    std::map<std::pair<int, std::string>, size_t> index;
    std::vector<const sarif_result*> firsts;
    for (auto& r : results_) {
        auto key = std::make_pair(r.rule.order, r.rule.id);
        if (index.count(key)) continue;
        index[key] = 0;
        firsts.push_back(&r);
    }
    std::sort(firsts.begin(), firsts.end(), [](auto* a, auto* b) {
        return std::make_pair(a->rule.order, a->rule.id) < std::make_pair(b->rule.order, b->rule.id);
    });
    ojson rules = ojson::array();
    for (size_t i = 0; i < firsts.size(); i++) {
        index[{firsts[i]->rule.order, firsts[i]->rule.id}] = i;
        rules.push_back(rule_object(firsts[i]->rule, firsts[i]->level));
    }
    std::string root = root_directory(root_);
    ojson results = ojson::array();
    std::set<std::string> written;
    std::map<std::string, int> occurrences;
    for (auto& r : results_) {
        // One result per finding, however many runs reported it.
        std::string same = r.rule.id + '\n' + r.file + '\n' + std::to_string(r.line) + '\n' +
                           std::to_string(r.col) + '\n' + r.message;
        if (!written.insert(same).second) continue;
        ojson res = {{"ruleId", r.rule.id},
                     {"ruleIndex", index[{r.rule.order, r.rule.id}]},
                     {"level", level_name(r.level)},
                     {"message", {{"text", r.message}}}};
        std::string uri;
        if (!r.file.empty()) {
            res["locations"] = ojson::array({location(r.file, r.line, r.col, root)});
            uri = artifact(r.file, root)["uri"];
        }
        int occurrence = occurrences[r.rule.id + '\n' + uri + '\n' + r.message]++;
        res["partialFingerprints"] = {{"nerakFinding/v1", fingerprint(r, uri, occurrence)}};
        // The fingerprint of the finding's source line, which --baseline
        // matches a later run's findings by.
        if (!r.fingerprint.empty()) res["partialFingerprints"][line_fingerprint_key] = r.fingerprint;
        if (!r.related_file.empty()) {
            ojson rel = location(r.related_file, r.related_line, 0, root);
            rel["id"] = 0;
            rel["message"] = {{"text", "first seen here"}};
            res["relatedLocations"] = ojson::array({rel});
        }
        if (!r.suppression_kind.empty()) {
            ojson suppression = {{"kind", r.suppression_kind}};
            if (!r.suppression_justification.empty()) suppression["justification"] = r.suppression_justification;
            res["suppressions"] = ojson::array({suppression});
        }
        results.push_back(res);
    }
    ojson invocation = {{"executionSuccessful", failures_.empty()}};
    if (!failures_.empty()) {
        ojson notes = ojson::array();
        for (auto& f : failures_) notes.push_back({{"level", "error"}, {"message", {{"text", f}}}});
        invocation["toolExecutionNotifications"] = notes;
    }
    ojson driver = {{"name", "nerak"},
                    {"version", nerak_version},
                    {"rules", rules}};
    ojson bases = {{root_id, {{"uri", file_uri(root)}}}};
    ojson log = {{"$schema", "https://json.schemastore.org/sarif-2.1.0.json"},
                 {"version", "2.1.0"},
                 {"runs", ojson::array({{{"tool", {{"driver", driver}}},
                                         {"invocations", ojson::array({invocation})},
                                         {"originalUriBaseIds", bases},
                                         {"results", results}}})}};
    return log.dump(2, ' ', false, ojson::error_handler_t::replace) + "\n";
}

}  // namespace nerak
