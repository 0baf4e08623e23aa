// Function metrics (see the header).  With -R a row goes to the
// diagnostics output for every function whose effort reaches the
// threshold, the header once before the first row; a function that gets no
// row may still get "body is %d lines long" under switch lfb.
#include "pass1/decl/metrics.h"

#include <cmath>
#include <cstring>

#include "common/handle_io.h"
#include "pass1/expr/expr_state.h"
#include "pass1/report/diagnostics.h"
#include "pass1/report/report_context.h"
#include "pass1/report/output_handles.h"
#include "pass1/report/settings.h"
#include "pass1/stmt/stmt_state.h"

namespace pass1 {

metrics_state metrics;

namespace {

constexpr char metrics_header[] =
    "Filename        Line           Function  Lines Stack Loops Gotos Conts   Effort\r\n";

int distinct_operators() {
    int n = 0;
    for (int32_t count : expr.counts.per_operator)
        if (count) n++;
    return n;
}

// The last 16 characters of a long file name.
const char* file_name_tail(const char* name) {
    if (!name) return "";
    size_t n = std::strlen(name);
    return n > 16 ? name + n - 16 : name;
}

}  // namespace

double metrics_effort(int32_t a, int32_t b, int32_t c, int32_t d) {
    if (b == 0) {
        if (d == 0) return 0.0;
        b = int32_t(std::sqrt(double(d))) + 1;
    }
    return double(a) * double(d) * (double(c) + double(d)) *
           (std::log(double(a) + double(b)) / std::log(2.0)) / (2.0 * double(b));
}

void start_function_metrics() {
    metrics.symbols = 0;
    metrics.deepest_offset = 0;
    expr.counts = expression_counts{};
}

void report_metrics(int start_line) {
    const report_context& where = report_hooks();
    int lines = where.token_line() - start_line;
    int handle = outputs.diagnostics ? outputs.diagnostics : 2;
    if (settings.metrics_on) {
        double effort = metrics_effort(distinct_operators(),
                                       expr.counts.distinct_operands + metrics.symbols,
                                       expr.counts.operators, expr.counts.operands);
        if (effort >= settings.metrics_threshold) {
            if (metrics.header_pending) hputs(metrics_header, handle);
            metrics.header_pending = false;
            const char* function = where.function_name();
            hprintf(handle, "%-16.16s%4d%18.18s() %5d%5lds %4dl %4dg %4dc  %7.2f\r\n",
                    file_name_tail(where.file_name()), start_line, function ? function : "",
                    lines, long(-metrics.deepest_offset), int(stmt.loops),
                    int(stmt.gotos), int(stmt.continues), effort / 1000.0);
            return;
        }
    }
    if (lines > settings.body_length_limit) report(msg::body_too_long, lines);
}

void reset_metrics() { metrics = metrics_state{}; }

}  // namespace pass1
