// Writing the SARIF log.  Keys are kept in the order written (ordered_json)
// so that the output is the same from run to run; text that is not valid
// UTF-8 (a message quoting an odd byte of the source) is replaced rather
// than refused.
#include "nerak/sarif_log.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <nlohmann/json.hpp>

#include "nerak/fingerprints.h"
#include "nerak/version.h"

using ojson = nlohmann::ordered_json;

namespace nerak {

namespace {

const char* level_name(severity s) { return s == severity::warning ? "warning" : "error"; }

ojson location(const std::string& file, int line) {
    ojson phys = {{"artifactLocation", {{"uri", file_uri(file)}}}};
    if (line > 0) phys["region"] = {{"startLine", line}};
    return {{"physicalLocation", phys}};
}

ojson rule_object(const message_rule& r, severity level) {
    ojson rule = {{"id", r.id}};
    if (!r.switch_name.empty()) rule["name"] = r.switch_name;
    rule["shortDescription"] = {{"text", r.text}};
    ojson config = {{"level", level_name(level)}};
    if (!r.enabled_by_default) config["enabled"] = false;
    rule["defaultConfiguration"] = config;
    if (!r.switch_name.empty()) rule["properties"] = {{"switch", r.switch_name}};
    return rule;
}

}  // namespace

std::string file_uri(const std::string& name) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out = !name.empty() && name[0] == '/' ? "file://" : "";
    for (unsigned char c : name) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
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
    ojson results = ojson::array();
    for (auto& r : results_) {
        ojson res = {{"ruleId", r.rule.id},
                     {"ruleIndex", index[{r.rule.order, r.rule.id}]},
                     {"level", level_name(r.level)},
                     {"message", {{"text", r.message}}}};
        if (!r.file.empty()) res["locations"] = ojson::array({location(r.file, r.line)});
        if (!r.related_file.empty()) {
            ojson rel = location(r.related_file, r.related_line);
            rel["id"] = 0;
            rel["message"] = {{"text", "first seen here"}};
            res["relatedLocations"] = ojson::array({rel});
        }
        if (!r.fingerprint.empty()) res["partialFingerprints"] = {{line_fingerprint_key, r.fingerprint}};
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
    ojson log = {{"$schema", "https://json.schemastore.org/sarif-2.1.0.json"},
                 {"version", "2.1.0"},
                 {"runs", ojson::array({{{"tool", {{"driver", driver}}},
                                         {"invocations", ojson::array({invocation})},
                                         {"results", results}}})}};
    return log.dump(2, ' ', false, ojson::error_handler_t::replace) + "\n";
}

}  // namespace nerak
