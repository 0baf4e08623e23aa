// The reports of the path checks.  While the solver walks, each block's
// reports are kept with the walk that made them; once the facts settle,
// those of every block's latest walk (the one made from its final facts)
// are said in block order.  A line and message reported once in the
// function is not reported again (a loop body, a condition's two senses).
#include "pass1/flow/flow_reports.h"

#include <set>
#include <utility>
#include <vector>

#include "pass1/flow/flow_state.h"
#include "pass1/report/diagnostics.h"

namespace pass1 {

namespace {

// What a report says, kept until the block's facts are known to be final.
enum report_kind : uint8_t {
    rk_unset, rk_null, rk_unchecked, rk_after_free, rk_double_free, rk_not_heap, rk_leak_overwritten,
    rk_leak_on_exit, rk_index, rk_heap, rk_length, rk_overflow, rk_narrowing, rk_shift, rk_division,
    rk_decided, rk_dead_store,
};

struct pending_report {
    uint8_t kind;
    bool flag = false;
    int32_t block = 0;
    uint32_t walk = 0;
    int32_t line = 0;
    const char* name = nullptr;
    const char* name2 = nullptr;
    int64_t x = 0, y = 0;
    int32_t z = 0;
};

struct flow_report_state {
    bool on = false;
    bool deferring = false;              // the solver is walking: keep reports per block
    int32_t block = 0;                   // the block being walked
    uint32_t walks = 0;                  // walks begun
    std::vector<uint32_t> last_walk;     // per block: its latest walk
    std::vector<pending_report> kept;
    std::set<std::pair<int, int>> done;  // (line, message)
    std::set<int32_t> taken;             // lines the other checks reported
};
flow_report_state reports;

bool first_time(int line, msg m) {
    if (line == 0) return false;
    if (line > 0 && reports.taken.count(line)) return false;
    return reports.done.insert({line, int(m)}).second;
}

void emit(const pending_report& r) {
    int line = r.line;
    switch (r.kind) {
    case rk_unset:
        if (first_time(line, msg::flow_unset_on_path)) report_at(line, msg::flow_unset_on_path, r.name, r.z);
        break;
    case rk_null:
        if (r.flag) {
            if (first_time(line, msg::flow_null_dereference)) report_at(line, msg::flow_null_dereference, r.name);
        } else if (first_time(line, msg::flow_maybe_null_dereference)) {
            report_at(line, msg::flow_maybe_null_dereference, r.name, r.z);
        }
        break;
    case rk_unchecked:
        if (first_time(line, msg::flow_unchecked_allocation))
            report_at(line, msg::flow_unchecked_allocation, r.name, r.z);
        break;
    case rk_after_free:
        if (first_time(line, msg::flow_use_after_free)) report_at(line, msg::flow_use_after_free, r.name, r.z);
        break;
    case rk_double_free:
        if (first_time(line, msg::flow_double_free)) report_at(line, msg::flow_double_free, r.name, r.z);
        break;
    case rk_not_heap:
        if (first_time(line, msg::flow_free_not_heap)) report_at(line, msg::flow_free_not_heap);
        break;
    case rk_leak_overwritten:
        if (first_time(line, msg::flow_leak_overwritten))
            report_at(line, msg::flow_leak_overwritten, r.z, r.name);
        break;
    case rk_leak_on_exit:
        // One report per allocation: its first way out.
        if (first_time(-r.z, msg::flow_leak_on_exit) && first_time(line, msg::flow_leak_on_exit))
            report_at(line, msg::flow_leak_on_exit, r.z);
        break;
    case rk_index:
        if (r.flag && r.x == r.y) {
            if (first_time(line, msg::flow_loop_past_end))
                report_at(line, msg::flow_loop_past_end, r.name, long(r.x));
        } else if (first_time(line, msg::flow_index_outside)) {
            report_at(line, msg::flow_index_outside, long(r.x), r.name, long(r.y));
        }
        break;
    case rk_heap:
        if (first_time(line, msg::flow_heap_outside))
            report_at(line, msg::flow_heap_outside, long(r.x), long(r.y), r.z);
        break;
    case rk_length:
        if (first_time(line, msg::flow_length_outside))
            report_at(line, msg::flow_length_outside, long(r.x), long(r.y));
        break;
    case rk_overflow:
        if (first_time(line, msg::flow_overflow)) report_at(line, msg::flow_overflow, long(r.x), r.name);
        break;
    case rk_narrowing:
        if (first_time(line, msg::flow_narrowing))
            report_at(line, msg::flow_narrowing, long(r.x), r.name, r.name2);
        break;
    case rk_shift:
        if (first_time(line, msg::flow_shift_out_of_range))
            report_at(line, msg::flow_shift_out_of_range, long(r.x));
        break;
    case rk_division:
        if (first_time(line, msg::flow_division_by_zero)) report_at(line, msg::flow_division_by_zero, r.name);
        break;
    case rk_decided: {
        msg m = r.flag ? msg::flow_condition_always_true : msg::flow_condition_always_false;
        if (first_time(line, m)) report_at(line, m);
        break;
    }
    case rk_dead_store:
        if (first_time(line, msg::flow_dead_store)) report_at(line, msg::flow_dead_store, r.name);
        break;
    default:
        break;
    }
}

// A report of the walk in progress: kept with its block while the solver
// walks, said at once after it.
void take(pending_report r) {
    if (!reports.on) return;
    if (!reports.deferring) {
        emit(r);
        return;
    }
    r.block = reports.block;
    r.walk = reports.walks;
    reports.kept.push_back(r);
}

pending_report make(uint8_t kind, int line) {
    pending_report r{};
    r.kind = kind;
    r.line = line;
    return r;
}

// A report that names a local (or nothing) and another line: where it was
// freed, allocated, set null or the branch that left it unset.
pending_report make_named(uint8_t kind, int line, const char* name, int other_line) {
    pending_report r = make(kind, line);
    r.name = name;
    r.z = other_line;
    return r;
}

}  // namespace

void start_flow_reports(size_t blocks) {
    reports = flow_report_state{};
    reports.on = true;
    reports.deferring = true;
    reports.last_walk.assign(blocks, 0);
    reports.taken.insert(flow.reported_lines.begin(), flow.reported_lines.end());
}

void flow_reports_walk(size_t block) {
    reports.block = int32_t(block);
    reports.last_walk[block] = ++reports.walks;
}

void flow_reports_settled() {
    // Only each block's latest walk was made from the facts at the fixed
    // point; its reports are said block by block, in the order of the text.
    size_t n = reports.last_walk.size();
    std::vector<size_t> first(n + 1, 0);
    for (const pending_report& r : reports.kept)
        if (r.walk == reports.last_walk[size_t(r.block)]) first[size_t(r.block) + 1]++;
    for (size_t b = 0; b < n; b++) first[b + 1] += first[b];
    std::vector<const pending_report*> order(first[n]);
    for (const pending_report& r : reports.kept)
        if (r.walk == reports.last_walk[size_t(r.block)]) order[first[size_t(r.block)]++] = &r;
    reports.deferring = false;
    for (const pending_report* r : order) emit(*r);
    reports.kept.clear();
}

void end_flow_reports() { reports = flow_report_state{}; }

void report_unset_on_path(int line, const char* name, int branch_line) {
    take(make_named(rk_unset, line, name, branch_line));
}

void report_null_dereference(int line, const char* name, int null_line, bool certain) {
    pending_report r = make_named(rk_null, line, name, null_line);
    r.flag = certain;
    take(r);
}

void report_unchecked_allocation(int line, const char* name, int alloc_line) { take(make_named(rk_unchecked, line, name, alloc_line)); }

void report_use_after_free(int line, const char* name, int freed_line) { take(make_named(rk_after_free, line, name, freed_line)); }

void report_double_free(int line, const char* name, int freed_line) { take(make_named(rk_double_free, line, name, freed_line)); }

void report_free_not_heap(int line) { take(make(rk_not_heap, line)); }

void report_leak_overwritten(int line, int alloc_line, const char* name) {
    take(make_named(rk_leak_overwritten, line, name, alloc_line));
}

void report_leak_on_exit(int line, int alloc_line) { take(make_named(rk_leak_on_exit, line, nullptr, alloc_line)); }

void report_index_outside(int line, const char* name, int64_t index, int64_t elements, bool in_loop) {
    pending_report r = make(rk_index, line);
    r.name = name;
    r.x = index;
    r.y = elements;
    r.flag = in_loop;
    take(r);
}

void report_heap_outside(int line, int64_t offset, int64_t size, int alloc_line) {
    pending_report r = make(rk_heap, line);
    r.x = offset;
    r.y = size;
    r.z = alloc_line;
    take(r);
}

void report_length_outside(int line, int64_t length, int64_t size) {
    pending_report r = make(rk_length, line);
    r.x = length;
    r.y = size;
    take(r);
}

void report_overflow(int line, int64_t value, const char* type_name) {
    pending_report r = make(rk_overflow, line);
    r.x = value;
    r.name = type_name;
    take(r);
}

void report_narrowing(int line, int64_t value, const char* name, const char* type_name) {
    pending_report r = make(rk_narrowing, line);
    r.x = value;
    r.name = name;
    r.name2 = type_name;
    take(r);
}

void report_shift_out_of_range(int line, int64_t count) {
    pending_report r = make(rk_shift, line);
    r.x = count;
    take(r);
}

void report_division_by_zero(int line, const char* name) {
    pending_report r = make(rk_division, line);
    r.name = name;
    take(r);
}

void report_dead_store(int line, const char* name) {
    pending_report r = make(rk_dead_store, line);
    r.name = name;
    take(r);
}

void report_decided_condition(int line, bool always) {
    pending_report r = make(rk_decided, line);
    r.flag = always;
    take(r);
}

}  // namespace pass1
