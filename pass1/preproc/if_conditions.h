// #if and #elif conditions.  if_mode is the directive code (5 #if, 8 #elif)
// while a condition is evaluated, 0 otherwise; diagnostics read it.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace pass1 {

// The directive whose condition is being evaluated.
struct if_condition_state {
    int16_t if_mode;  // 5 while a #if condition is evaluated, 8 for #elif, else 0
    bool sizeof_or_cast_seen;  // the condition's portability warning was given
    // The first name of a sizeof operand the condition could not look up:
    // reported as undefined.
    std::string unknown_in_sizeof;
    // For the extended check: the names of this condition that count as 0,
    // and those reported so far in the run (each once).
    std::vector<std::string> zeroed_names;
    std::unordered_set<std::string> zeroed_reported;
};
extern if_condition_state if_eval;

void reset_if_conditions();

// Macro-expands `text` (with `defined` available), turns every name left
// into 0 (sizeof and the type keywords stay) and evaluates it.  1 when the
// group is to be skipped (the value is 0, or an error was reported
// meanwhile), 0 when it is to be processed.
int16_t eval_condition(const char* text, int16_t code);

// A sizeof or a cast read in the condition: the DOS compilers evaluated
// them, C does not.  One warning per condition.
void note_sizeof_or_cast();

}  // namespace pass1
