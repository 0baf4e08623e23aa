// The rule selectors, the globs, the configuration lines and the baseline
// of finding_filter.  The baseline is nerak's own SARIF log of an earlier
// run: each result's partialFingerprints entry of line_fingerprint_key,
// counted, so that two equal findings in the log excuse two now.
#include "nerak/finding_filter.h"

#include <strings.h>

#include <cctype>
#include <cstring>
#include <nlohmann/json.hpp>

#include "nerak/exit_status.h"
#include "nerak/file_text.h"
#include "nerak/fingerprints.h"
#include "nerak/message_names.h"
#include "pass1/report/message_catalogue.h"
#include "pass1/report/warning_switches.h"
#include "pass2/report.h"

namespace nerak {

namespace {

// pass2's messages by name, in the order of its message table (P2-1 ...).
const char* const pass2_message_names[] = {
    "hides_library_symbol", "duplicate_definition", "different_declaration", "assigned_never_used",
    "should_be_static",     "never_used",           "used_never_defined",    "library_not_found",
};
// named_message turns an index here into a message number (index + 1) and loops up to
// p2_message_count, so a table of another length would misnumber messages or be read past its end.
static_assert(sizeof pass2_message_names / sizeof pass2_message_names[0] == size_t(pass2::p2_message_count));

constexpr size_t baseline_limit = 256 * mib;

// Equality without regard to case. The sizes are compared first because strncasecmp, bounded by
// a's length, would otherwise take "P1-57" as equal to "P1-570".
bool same_text(const std::string& a, const std::string& b) {
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// "P1-57", "p1-057": the pass and the number; false for anything else.
bool numbered_id(const std::string& id, int* pass, int* number) {
    // Four to seven characters leave one to four digits after the dash, so the number stays within
    // 9999 and cannot overflow an int.
    if (id.size() < 4 || id.size() > 7 || (id[0] != 'P' && id[0] != 'p') || (id[1] != '1' && id[1] != '2') ||
        id[2] != '-')
        return false;
    int n = 0;
    for (size_t i = 3; i < id.size(); i++) {
        if (!std::isdigit(static_cast<unsigned char>(id[i]))) return false;
        // Leading zeros drop out: "057" gives 0, 5, then 57, so "p1-057" and "P1-57" select the
        // same message.
        n = n * 10 + (id[i] - '0');
    }
    *pass = id[1] - '0';
    *number = n;
    return true;
}

// The message a name names: pass and number, or false.
bool named_message(const std::string& name, int* pass, int* number) {
    // Names are compared exactly, case included, unlike numbered ids and switch names.
    for (int i = 0; i < pass1_message_name_count; i++)
        if (name == pass1_message_names[i].name) {
            *pass = 1, *number = pass1_message_names[i].number;
            return true;
        }
    for (int i = 0; i < pass2::p2_message_count; i++)
        if (name == pass2_message_names[i]) {
            *pass = 2, *number = i + 1;
            return true;
        }
    return false;
}

bool reportable_pass1(int number) {
    // The range check comes before the lookup, as number may come from a selector the user typed
    // and indexes message_catalogue directly.
    if (number < 1 || number >= pass1::message_count) return false;
    pass1::message_kind kind = pass1::message_catalogue[number].kind;
    return kind != pass1::msg_word && kind != pass1::msg_unused;
}

bool switch_name(const std::string& s) {
    // Only three characters are compared below, so without this test a longer word would match by
    // its first three.
    if (s.size() != 3) return false;
    // The static initializer runs reset_warning_switches once, before the first look at the switch
    // table; later calls do not reset it again.
    static const bool ready = (pass1::reset_warning_switches(), true);
    (void)ready;
    for (int i = 0; i < pass1::warning_switch_count; i++)
        if (strncasecmp(s.c_str(), pass1::warning_switches[i].name, 3) == 0) return true;
    return false;
}

// '*' and '?' stop at a '/'; "**" does not, and "**/" may match nothing.
bool glob_from(const char* g, const char* s) {
    // Plain characters and '?' advance both strings together; a star hands the rest of the glob to
    // a recursive call at each place it may end, so the first split that works decides.
    for (; *g; g++, s++) {
        if (g[0] == '*' && g[1] == '*') {
            g += 2;
            if (*g == '/') {
                if (glob_from(g + 1, s)) return true;
                for (const char* t = s; *t; t++)
                    if (*t == '/' && glob_from(g + 1, t + 1)) return true;
                return false;
            }
            for (const char* t = s;; t++) {
                if (glob_from(g, t)) return true;
                if (!*t) return false;
            }
        }
        if (*g == '*') {
            for (const char* t = s;; t++) {
                if (glob_from(g + 1, t)) return true;
                if (!*t || *t == '/') return false;
            }
        }
        if (!*s || (*g == '?' ? *s == '/' : *g != *s)) return false;
    }
    // The glob is used up; the path must be too, so a glob never matches a mere prefix.
    return !*s;
}

}  // namespace

bool glob_match(const std::string& glob, const std::string& path) { return glob_from(glob.c_str(), path.c_str()); }

bool rule_selected(const std::string& selector, const message_rule& rule) {
    if (selector == "*" || same_text(selector, rule.id)) return true;
    int pass = 0, number = 0, rule_pass = 0, rule_number = 0;
    // A rule whose id has no number, such as "P1-other", can be selected only by "*" or by that
    // id; names and switches do not reach it.
    if (!numbered_id(rule.id, &rule_pass, &rule_number)) return false;
    if (numbered_id(selector, &pass, &number) || named_message(selector, &pass, &number))
        return pass == rule_pass && number == rule_number;
    return !rule.switch_name.empty() && same_text(selector, rule.switch_name);
}

bool known_rule_selector(const std::string& s) {
    if (s == "*" || switch_name(s)) return true;
    for (const char* fixed : {"P1-other", "P1-internal", "P2-other"})
        if (same_text(s, fixed)) return true;
    int pass = 0, number = 0;
    if (named_message(s, &pass, &number)) return true;
    if (!numbered_id(s, &pass, &number)) return false;
    // numbered_id checks the form alone, so the range is checked here: "P2-0" is well formed but
    // names no message.
    return pass == 1 ? reportable_pass1(number) : number >= 1 && number <= pass2::p2_message_count;
}

void finding_filter::disable(const std::string& rules, const std::string& origin) {
    size_t at = 0;
    // The body runs at least once and also handles the piece after the last comma; an empty piece
    // is checked like any other selector.
    for (;;) {
        size_t comma = rules.find(',', at);
        std::string rule = rules.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        if (!known_rule_selector(rule))
            fail("%s: '%s' names no rule (see nerak --list-checks)", origin.c_str(), rule.c_str());
        disabled_.push_back(rule);
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
}

void finding_filter::suppress(const std::string& rule_glob, const std::string& origin) {
    // The first colon divides the two, so the glob may itself contain colons. Only one rule is
    // taken: a comma is not a separator here as it is in disable.
    size_t colon = rule_glob.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == rule_glob.size())
        fail("%s: '%s' is not RULE:GLOB", origin.c_str(), rule_glob.c_str());
    std::string rule = rule_glob.substr(0, colon);
    if (!known_rule_selector(rule))
        fail("%s: '%s' names no rule (see nerak --list-checks)", origin.c_str(), rule.c_str());
    suppressed_.push_back({rule, rule_glob.substr(colon + 1), origin});
}

void finding_filter::read_config(const std::string& path) {
    std::string text, why;
    if (!read_file_text(path, 4 * mib, &text, &why)) return;  // the passes report it
    size_t at = 0;
    // number counts every line, blank and comment ones too, so that origin points at the right
    // line in a message from suppress or disable.
    for (int number = 1; at < text.size(); number++) {
        size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        // A '#' after white space starts a comment, as in the passes.
        for (size_t h = line.find('#'); h != std::string::npos; h = line.find('#', h + 1))
            if (h > 0 && (line[h - 1] == ' ' || line[h - 1] == '\t')) {
                line.resize(h);
                break;
            }
        // Trailing blanks and the CR of a CR LF line end are cut, since they would otherwise
        // become part of the glob or rule. A line of nothing else becomes empty.
        size_t last = line.find_last_not_of(" \t\r");
        line.resize(last == std::string::npos ? 0 : last + 1);
        std::string origin = path + ":" + std::to_string(number);
        if (line.compare(0, 11, "--suppress=") == 0) suppress(line.substr(11), origin);
        else if (line.compare(0, 10, "--disable=") == 0) disable(line.substr(10), origin);
    }
}

void finding_filter::read_baseline(const std::string& path) {
    std::string text, why;
    if (!read_file_text(path, baseline_limit, &text, &why))
        fail("cannot read the baseline '%s': %s", path.c_str(), why.c_str());
    nlohmann::json log = nlohmann::json::parse(text, nullptr, false);
    if (log.is_discarded() || !log.is_object() || !log.contains("runs") || !log["runs"].is_array())
        fail("cannot read the baseline '%s': not a SARIF log", path.c_str());
    has_baseline_ = true;
    for (const auto& run : log["runs"]) {
        // contains is asked before each operator[], which on a const json object must not be given
        // a missing key. Entries without the expected shape are skipped, and the rest of the log
        // still counts.
        if (!run.is_object() || !run.contains("results") || !run["results"].is_array()) continue;
        for (const auto& result : run["results"]) {
            if (!result.is_object() || !result.contains("partialFingerprints")) continue;
            const auto& prints = result["partialFingerprints"];
            if (!prints.is_object() || !prints.contains(line_fingerprint_key)) continue;
            const auto& print = prints[line_fingerprint_key];
            if (print.is_string()) baseline_[print.get<std::string>()]++;
        }
    }
}

// Call this once per finding, since a baseline match uses up one count: with a fingerprint logged
// twice, the first two findings are in_baseline and a third goes on to the suppressions. Disabled
// rules are settled first and use up no count, while a finding that the baseline excuses never
// reaches the suppressions.
verdict finding_filter::judge(const message_rule& rule, const std::string& file, const std::string& fingerprint) {
    for (const std::string& d : disabled_)
        if (rule_selected(d, rule)) return verdict::disabled;
    if (has_baseline_) {
        auto it = baseline_.find(fingerprint);
        if (it != baseline_.end() && it->second > 0) {
            it->second--;
            return verdict::in_baseline;
        }
    }
    for (const suppression& s : suppressed_)
        if (rule_selected(s.rule, rule) && glob_match(s.glob, file)) {
            // Set only for this verdict and left alone by the others, so it describes the latest
            // suppressed finding. The first matching suppression, in the order they were added, is
            // the one named.
            suppressed_by_ = "--suppress=" + s.rule + ":" + s.glob;
            return verdict::suppressed;
        }
    return verdict::report;
}

}  // namespace nerak
