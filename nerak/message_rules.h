// Which message of the passes a diagnostic line is.  The passes print text
// only; the rule (catalogue number, switch, where pass2's finding is) is
// found again by matching the text against the passes' own message tables.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "common/rule_info.h"

namespace nerak {

struct message_rule {
    std::string id;           // "P1-057", "P2-2", "P1-other", ...
    std::string text;         // the message's printf format
    std::string switch_name;  // the warning switch that guards it, or empty
    bool enabled_by_default = true;
    int order = 0;            // rules sort by this: pass1's, then pass2's
    nerak_rules::rule_class cls = nerak_rules::rule_class::bug;
};

// The rule data of message number of pass 1 (its catalogue number) or
// pass 2 (1 to 8, in the order of its message table); nullptr for a
// number no finding has.
const nerak_rules::rule_info* rule_info(int pass, int number);

// Matches text against a printf format of the passes (%s %d %ld %c %x %.*s
// %%); on success the converted pieces are in args.  literal scores the
// format's characters outside conversions (and its conversions narrower
// than %s), the tie-breaker between formats.
bool match_format(std::string_view format, std::string_view text, std::vector<std::string_view>* args,
                  int* literal);

// The rule of a pass1 diagnostic message (as printed, with any " in
// function f" or " in #if" ending).
message_rule pass1_rule(std::string_view message, bool internal);

// A pass2 report line's rule and the place it is about: the last
// "file(line)" of its text, and the one before it as the related place.
struct pass2_finding {
    message_rule rule;
    std::string file, related_file;
    int line = 0, related_line = 0;
};
pass2_finding pass2_rule(std::string_view message);

// The warning switches of pass1 that guard catalogue entry number (the
// indices of pass1's switch table): one, several for an entry whose caller
// picks the switch, none for an unguarded entry.
std::vector<int> switches_of(int number);

// Whether pass1 knows the warning switch that -w<text> names (text is what
// follows the letter); pass1 itself stops with 169 on an unknown name.
bool known_warning_option(const std::string& text);

}  // namespace nerak
