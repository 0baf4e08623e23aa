// The rule data of pass2's messages, in the order of p2_messages.
#include "pass2/rule_data.h"

#include "pass2/report.h"

namespace pass2 {

namespace {

using nerak_rules::rule_class;

// Gives each report message its background: a class, what is wrong, a small example program, the
// remedy and the options the example needs, empty when it needs none. The rows are matched to
// messages by position alone, so they must stand in the order of p2_message; two swapped rows
// still compile but attach the wrong text to both. A message added to the enum needs its row at
// the same place here.
const nerak_rules::rule_info rules[p2_message_count] = {
    {rule_class::bug,
     "A module defines a name that the C library also defines, so the program's definition replaces "
     "the library's for every module.",
     "/* a.c */\nint strlen(const char *s) { return s != 0; }\nint main(void) { return strlen(\"x\"); }\n",
     "Rename the function (my_strlen), or make it static when only its module uses it.", ""},
    {rule_class::bug, "A name is defined in two modules; the program cannot be linked.",
     "/* a.c */\nint count;\nint main(void) { return count; }\n/* b.c */\nint count = 1;\n",
     "Define the name in one module and declare it extern in a header for the others.", ""},
    {rule_class::bug, "Two modules declare a name with different types.",
     "/* a.c */\nlong total;\nint main(void) { return (int)total; }\n/* b.c */\nextern int total;\n"
     "int get(void) { return total; }\n",
     "Declare the name once, in a header that every module includes.", ""},
    {rule_class::style, "A global is assigned to but its value is read nowhere in the program.",
     "/* a.c */\nint last;\nint main(void) { last = 1; return 0; }\n",
     "Remove the global and its assignments, or use its value.", ""},
    {rule_class::style,
     "A global or function is used only in the module that defines it, so it could be static.",
     "/* a.c */\nint helper(void) { return 1; }\nint main(void) { return helper(); }\n/* b.c */\n"
     "int other(void) { return 2; }\n",
     "Declare it static, which keeps the name out of the other modules' way.", "-T"},
    {rule_class::style, "A global or function is defined but used nowhere in the program.",
     "/* a.c */\nint spare(void) { return 1; }\nint main(void) { return 0; }\n",
     "Remove the definition, or call it where it was meant to be used.", ""},
    {rule_class::bug, "A name is used but no module or library defines it; the program cannot be linked.",
     "/* a.c */\nextern int missing(void);\nint main(void) { return missing(); }\n",
     "Define the name in a module, or name the library that has it.", ""},
    {rule_class::bug, "A library record file named with -l cannot be found.",
     "/* a.c */\nint main(void) { return 0; }\n",
     "Correct the library's name, or give the directory it is in.", "-lnowhere.rec"},
};

}  // namespace

// Takes the enum value plus one, the number p2_report_finding gives the finding channel: 1 yields
// the row of msg_hides_library and 8 that of msg_no_library, while 0 and 9 yield nullptr. The
// result points into the constant table, so the caller never frees it.
const nerak_rules::rule_info* rule_info(int number) {
    return number >= 1 && number <= p2_message_count ? &rules[number - 1] : nullptr;
}

}  // namespace pass2
