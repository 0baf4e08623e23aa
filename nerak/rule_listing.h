// The rules of both passes for people: the --list-checks table and the
// checks document (docs/checks.md), both made from the rule data.
#pragma once
#include <string>

#include "nerak/rule_selection.h"

namespace nerak {

// One line per rule: id, switch, class, whether it is on under the
// selection, and its description.
std::string list_checks(const rule_selection& sel);

// The checks document in Markdown: each rule with its class, switch,
// default, description, example and fix.
std::string checks_document();

}  // namespace nerak
