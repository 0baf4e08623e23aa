// Function metrics: size and complexity figures of each function definition
// (lines, stack, loops, gotos, continues and a Halstead-style effort), the
// -R table and the long-body warning.  The operator and operand counts come
// from the evaluation-order walk (expr.counts), the loops, gotos and
// continues from the statement walker (stmt); the definition code adds the
// parameters and the scope checks the symbols they examine.
#pragma once
#include <cstdint>

namespace pass1 {

struct metrics_state {
    // Per function.
    int32_t symbols = 0;         // distinct operands besides the constants
    int32_t deepest_offset = 0;  // deepest frame offset, lowered by the argument bytes
    // Per run: the -R header is written once, before the first row.
    bool header_pending = true;
};
extern metrics_state metrics;

// Halstead-style effort from the distinct operators a, distinct operands b,
// operator occurrences c and operand occurrences d; b == 0 stands for
// sqrt(d) + 1, and no operands at all give 0.
double metrics_effort(int32_t a, int32_t b, int32_t c, int32_t d);

// At the start of a definition: this function's counters (and the operator
// counts of the expressions) back to zero; the statement counters are
// cleared with the rest of the statement state.
void start_function_metrics();

// At the end of a definition: the -R row of the function or the long-body
// warning.  start_line is where the definition's body part began.
void report_metrics(int start_line);

void reset_metrics();  // run start

}  // namespace pass1
