// The rule data of pass1's messages (common/rule_info.h), by catalogue
// number: a class, a one-line description, an example that draws the
// message and its fix.
#pragma once
#include "common/rule_info.h"

namespace pass1 {

// The rule of catalogue entry number, or nullptr for an entry that is
// never reported on its own (the banner, the words other messages take as
// arguments, the entries no check reports) and for a number outside the
// catalogue.
const nerak_rules::rule_info* rule_info(int number);

}  // namespace pass1
