// The rules of both passes for people: the --list-checks table and the
// checks document (docs/checks.md), both made from the rule data.
#pragma once
#include <string>
#include <vector>

#include "common/rule_info.h"
#include "nerak/rule_selection.h"

namespace nerak {

// A rule as listed: pass1's catalogue entries that a check reports, in
// catalogue order, then pass2's messages in the order of its table.
struct listed_rule {
    int pass, number;
    std::string id, message, switches;
    const nerak_rules::rule_info* info;
};
std::vector<listed_rule> all_rules();

// "Class: bug. Switch: `tri`. On by default." (Markdown code spans), as
// the checks document says it.
std::string rule_status_text(const listed_rule& r);

// One line per rule: id, switch, class, whether it is on under the
// selection, and its description.
std::string list_checks(const rule_selection& sel);

// The checks document in Markdown: each rule with its class, switch,
// default, description, example and fix.
std::string checks_document();

}  // namespace nerak
