// What a rule of the passes is about, for the people who read the findings:
// its class, a one-line description, a short example of code that draws the
// finding and how to fix it.  pass1's and pass2's tables hold one entry per
// message they can report; nerak's listing, the checks document and the
// SARIF rule help are made from them.
#pragma once

namespace nerak_rules {

enum class rule_class { bug, portability, style };

struct rule_info {
    rule_class cls = rule_class::bug;
    const char* description = "";  // one line, a sentence
    const char* example = "";      // C source that draws the finding ("" where none can)
    const char* fix = "";          // what to write instead
    const char* options = "";      // pass1 options the example needs ("-wfbr"), or ""
};

// "bug", "portability", "style".
const char* class_name(rule_class c);

}  // namespace nerak_rules
