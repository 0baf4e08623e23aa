// The reports of the path checks.  Reports are kept off until the solver's
// reporting walk; a line and message reported once in the function is not
// reported again (a loop body walked once more, a condition's two senses).
#include "pass1/flow/flow_reports.h"

#include <set>
#include <utility>

#include "pass1/flow/flow_state.h"
#include "pass1/report/diagnostics.h"

namespace pass1 {

namespace {

struct flow_report_state {
    bool on = false;
    std::set<std::pair<int, int>> done;  // (line, message)
    std::set<int32_t> taken;             // lines the other checks reported
};
flow_report_state reports;

bool first_time(int line, msg m) {
    if (!reports.on || line == 0) return false;
    if (line > 0 && reports.taken.count(line)) return false;
    return reports.done.insert({line, int(m)}).second;
}

}  // namespace

void start_flow_reports() {
    reports = flow_report_state{};
    reports.on = true;
    reports.taken.insert(flow.reported_lines.begin(), flow.reported_lines.end());
}

void end_flow_reports() { reports = flow_report_state{}; }

void report_unset_on_path(int line, const char* name, int branch_line) {
    if (first_time(line, msg::flow_unset_on_path)) report_at(line, msg::flow_unset_on_path, name, branch_line);
}

void report_null_dereference(int line, const char* name, int null_line, bool certain) {
    if (certain) {
        if (first_time(line, msg::flow_null_dereference)) report_at(line, msg::flow_null_dereference, name);
    } else if (first_time(line, msg::flow_maybe_null_dereference)) {
        report_at(line, msg::flow_maybe_null_dereference, name, null_line);
    }
}

void report_unchecked_allocation(int line, const char* name, int alloc_line) {
    if (first_time(line, msg::flow_unchecked_allocation))
        report_at(line, msg::flow_unchecked_allocation, name, alloc_line);
}

void report_use_after_free(int line, const char* name, int freed_line) {
    if (first_time(line, msg::flow_use_after_free)) report_at(line, msg::flow_use_after_free, name, freed_line);
}

void report_double_free(int line, const char* name, int freed_line) {
    if (first_time(line, msg::flow_double_free)) report_at(line, msg::flow_double_free, name, freed_line);
}

void report_free_not_heap(int line) {
    if (first_time(line, msg::flow_free_not_heap)) report_at(line, msg::flow_free_not_heap);
}

void report_leak_overwritten(int line, int alloc_line, const char* name) {
    if (first_time(line, msg::flow_leak_overwritten))
        report_at(line, msg::flow_leak_overwritten, alloc_line, name);
}

void report_leak_on_exit(int line, int alloc_line) {
    // One report per allocation: its first way out.
    if (first_time(-alloc_line, msg::flow_leak_on_exit) && first_time(line, msg::flow_leak_on_exit))
        report_at(line, msg::flow_leak_on_exit, alloc_line);
}

void report_index_outside(int line, const char* name, int64_t index, int64_t elements, bool in_loop) {
    if (in_loop && index == elements) {
        if (first_time(line, msg::flow_loop_past_end))
            report_at(line, msg::flow_loop_past_end, name, long(index));
        return;
    }
    if (first_time(line, msg::flow_index_outside))
        report_at(line, msg::flow_index_outside, long(index), name, long(elements));
}

void report_heap_outside(int line, int64_t offset, int64_t size, int alloc_line) {
    if (first_time(line, msg::flow_heap_outside))
        report_at(line, msg::flow_heap_outside, long(offset), long(size), alloc_line);
}

void report_length_outside(int line, int64_t length, int64_t size) {
    if (first_time(line, msg::flow_length_outside))
        report_at(line, msg::flow_length_outside, long(length), long(size));
}

void report_overflow(int line, int64_t value, const char* type_name) {
    if (first_time(line, msg::flow_overflow)) report_at(line, msg::flow_overflow, long(value), type_name);
}

void report_narrowing(int line, int64_t value, const char* name, const char* type_name) {
    if (first_time(line, msg::flow_narrowing))
        report_at(line, msg::flow_narrowing, long(value), name, type_name);
}

void report_shift_out_of_range(int line, int64_t count) {
    if (first_time(line, msg::flow_shift_out_of_range))
        report_at(line, msg::flow_shift_out_of_range, long(count));
}

void report_division_by_zero(int line, const char* name) {
    if (first_time(line, msg::flow_division_by_zero)) report_at(line, msg::flow_division_by_zero, name);
}

void report_dead_store(int line, const char* name) {
    if (first_time(line, msg::flow_dead_store)) report_at(line, msg::flow_dead_store, name);
}

void report_decided_condition(int line, bool always) {
    msg m = always ? msg::flow_condition_always_true : msg::flow_condition_always_false;
    if (first_time(line, m)) report_at(line, m);
}

}  // namespace pass1
