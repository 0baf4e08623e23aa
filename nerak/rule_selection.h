// Which findings nerak shows.  Bug and portability findings are shown by
// default; style findings with --style, or where the user turned their
// switch on by name (-wfbr), which asks for exactly those.  pass1 still
// decides by its own switches what it reports; this is nerak's choice
// among what the passes report.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "nerak/command_line.h"
#include "nerak/message_rules.h"
#include "pass1/report/warning_switches.h"

namespace nerak {

struct rule_selection {
    bool style = false;          // --style
    bool static_check = true;    // pass2 -T, unless --no-static-check
    bool pass1_silent = false;   // -w-all: pass1 reports nothing at all
    // pass1's switches after the command line's -w options, and those the
    // command line turned on by name.
    std::array<bool, pass1::warning_switch_count> switch_on{};
    std::array<bool, pass1::warning_switch_count> named_on{};
};

rule_selection selection_of(const command_options& opts);

// The -w options nerak hands every pass1 run ahead of the user's: the
// extended checks it turns on by default, one -wNAME each.
std::vector<std::string> default_switch_flags();

// Whether a finding of this rule goes to the output.
bool shown(const rule_selection& sel, const message_rule& rule);

// Whether the rule's findings are reported and shown under the selection:
// pass1's by their switches, pass2's by -T for the should-be-static one.
// pass is 1 or 2, number the rule's number in that pass.
bool rule_on(const rule_selection& sel, int pass, int number);

}  // namespace nerak
