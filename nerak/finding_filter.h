// Which findings nerak leaves out: rules turned off (--disable=RULE,...),
// rules silenced in some files (--suppress=RULE:GLOB), and the findings a
// baseline log already has (--baseline=OLD.sarif).  The first two may also
// stand in the configuration file as lines of the same form, which the
// passes skip (their option lines begin with '-' and a letter).
//
// RULE is a rule id (P1-107, P1-7, P2-5, P1-other, ...), a pass1 warning
// switch (nus), a message name (code_has_no_effect; pass2's:
// should_be_static, ...) or '*'.  GLOB is matched against the whole file
// name as nerak shows it: '*' and '?' within one path component, '**' across
// components ("**/" also none).
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "nerak/message_rules.h"

namespace nerak {

enum class verdict {
    report,       // shown and counted
    disabled,     // --disable: left out everywhere
    suppressed,   // --suppress: left out of text and gnu, a suppressed SARIF result
    in_baseline,  // --baseline: not new, left out everywhere
    // Marked by pass1 as covered by a pragma or an ignore comment: left
    // out of text and gnu, a suppressed SARIF result (kind inSource).
    suppressed_in_source,
};

class finding_filter {
public:
    // Each ends the run with a usage message on a rule that names nothing,
    // a RULE:GLOB without its parts, or a baseline that cannot be read.
    void disable(const std::string& rules, const std::string& origin);
    void suppress(const std::string& rule_glob, const std::string& origin);
    void read_baseline(const std::string& path);
    // The --suppress= and --disable= lines of a configuration file.
    void read_config(const std::string& path);

    bool active() const { return !disabled_.empty() || !suppressed_.empty() || has_baseline_; }
    bool has_baseline() const { return has_baseline_; }

    // A finding of rule in file (as shown; empty for none) whose line
    // fingerprint is fingerprint.  A finding in the baseline uses up one
    // of its occurrences there.
    verdict judge(const message_rule& rule, const std::string& file, const std::string& fingerprint);
    // The --suppress that the last suppressed verdict came from.
    const std::string& suppressed_by() const { return suppressed_by_; }

private:
    struct suppression {
        std::string rule, glob, origin;
    };
    std::vector<std::string> disabled_;
    std::vector<suppression> suppressed_;
    std::unordered_map<std::string, int> baseline_;
    bool has_baseline_ = false;
    std::string suppressed_by_;
};

// Whether rule is what selector names (see above); false for a selector
// that names no rule at all, which known_rule_selector tells.
bool rule_selected(const std::string& selector, const message_rule& rule);
bool known_rule_selector(const std::string& selector);

// '*' '?' '**' matching of a whole path.
bool glob_match(const std::string& glob, const std::string& path);

}  // namespace nerak
