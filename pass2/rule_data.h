// The rule data of pass2's messages (common/rule_info.h), numbered from 1
// in the order of the message table (P2-1 is msg_hides_library).
#pragma once
#include "common/rule_info.h"

namespace pass2 {

// The rule of message number (1 to p2_message_count), or nullptr.  An
// example of several modules gives each file after a line "/* NAME */";
// its options are pass2's.
const nerak_rules::rule_info* rule_info(int number);

}  // namespace pass2
