// The transfer of facts through one expression, and the refinement of facts
// by a condition taken in one sense.  With `reporting` set, each defect the
// facts show is reported as the expression is walked.
#pragma once
#include <cstdint>
#include <cstddef>
#include <deque>

#include "pass1/flow/flow_facts.h"

namespace pass1 {

struct flow_eval_context {
    bool reporting = false;
    int loop_depth = 0;   // the block lies inside a loop (for the off-by-one wording)
    // Facts put aside while && || ?: walk their two ways, kept for reuse
    // (a deque: taking one more leaves the others where they are).
    std::deque<flow_facts> spare;
    size_t spare_used = 0;
};
extern flow_eval_context flow_eval;

flow_value eval_expr(int x, flow_facts& st);
void refine(int cond, bool sense, int32_t line, flow_facts& st);
void refine_case(int cond, int64_t value, flow_facts& st);
// The value of a condition without effects or reports: 1 always true, 0
// always false, -1 not known.
int decided(int cond, const flow_facts& st);
// Leaks on leaving the function at `line`.
void exit_leaks(int line, flow_facts& st);
// The facts at a fi_declare of variable v.
void declare_var(int v, flow_facts& st);
// The facts on entry to the function.
flow_facts entry_facts();

}  // namespace pass1
