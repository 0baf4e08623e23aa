// Conditional compilation: the per-file stacks of open conditionals, the
// global skipping state and the #if/#ifdef/#ifndef/#elif/#else/#endif
// handlers.  Only the innermost conditional opened while lines were being
// processed (active_cond) changes `skipping`; conditionals opened inside a
// skipped group are only kept so that their #else and #endif match.
#pragma once
#include <cstdint>

namespace pass1 {

struct cond_record {
    cond_record* outer;  // enclosing open conditional of the same file
    int32_t start_line;  // line of the directive that opened it
    int16_t taken;       // 1 once one of its groups has been processed
    int16_t skip;        // 1 while its current group is skipped
    int16_t stage;       // 5 after #if/#ifdef/#ifndef, 8 after #elif, 6 after #else
};

// Whether lines are being skipped, and by which conditional.
struct conditional_state {
    int16_t skipping;                     // 1 while lines are being skipped
    cond_record* active_cond;             // innermost conditional opened while not skipping
};
extern conditional_state conds;

void conditionals_reset();

// Directive handlers (argument: the prepared argument text; result 0).
int16_t if_directive(char* argument);
int16_t ifdef_directive(char* argument);
int16_t ifndef_directive(char* argument);
int16_t elif_directive(char* argument);
int16_t else_directive(char* argument);
int16_t endif_directive(char* argument);

}  // namespace pass1
