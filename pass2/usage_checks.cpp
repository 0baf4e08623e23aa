// The end-of-run usage checks over the whole program.
//
// Three checks over the global table, reported one after the other in table
// order (bucket 0 to 1020, each chain from its head): globals assigned but never read (and, with -T, globals that no
// other file refers to and so could be static), globals never used at all,
// and names used but defined nowhere, not even in a library.
#include <cstring>
#include <vector>

#include "pass2/global_table.h"
#include "pass2/report.h"
#include "pass2/run.h"
#include "pass2/settings.h"

namespace pass2 {

namespace {

constexpr uint16_t interrupt_function = 0x2000;  // in the type word

// File names keep their case, and DOS-era trees name headers FOO.H.
bool in_header_file(const char* file) {
    const char* dot = std::strrchr(file, '.');
    return dot && (std::strcmp(dot, ".h") == 0 || std::strcmp(dot, ".H") == 0);
}

void report_at(p2_message m, const global_symbol* s) {
    p2_report_finding(m, s->file, s->line, s->name, s->file, s->line);
}

bool could_be_static(const global_symbol* s) {
    uint16_t f = s->flags;
    return !(f & (gf_other_file | gf_library)) && module_count != 1 && (f & gf_defined) &&
           !(uint16_t(s->type[0]) & interrupt_function) && (f & (gf_used | gf_assigned));
}

// What the three checks find, in the order they report.
enum usage_finding { assigned_unused, should_be_static, never_used, never_defined, no_finding };

// The assigned-or-static check.
usage_finding assigned_finding(const global_symbol* s) {
    uint16_t kinds = s->flags & (gf_library | gf_assigned | gf_used | gf_defined);
    if (kinds == (gf_assigned | gf_defined)) return in_header_file(s->file) ? no_finding : assigned_unused;
    if (static_check_on && could_be_static(s)) return should_be_static;
    return no_finding;
}

bool is_never_used(const global_symbol* s) {
    uint16_t kinds = s->flags & (gf_library | gf_assigned | gf_used | gf_defined);
    return kinds == gf_defined && std::strcmp(s->name, "main") != 0;
}

bool is_never_defined(const global_symbol* s) {
    return (s->flags & (gf_library | gf_used | gf_defined)) == gf_used;
}

// The symbols found, newest first, put in table order (bucket 0 to 1020,
// newest first in each) by a stable counting sort on the bucket.
std::vector<const global_symbol*> in_table_order(const std::vector<const global_symbol*>& found) {
    std::vector<uint32_t> start(global_buckets + 1, 0);
    for (const global_symbol* s : found) start[s->bucket + 1]++;
    for (int b = 0; b < global_buckets; b++) start[b + 1] += start[b];
    std::vector<const global_symbol*> sorted(found.size());
    for (const global_symbol* s : found) sorted[start[s->bucket]++] = s;
    return sorted;
}

}  // namespace

// The checks report walk by walk in table order.  One walk over the records
// in the order they were made (newest first, which reads memory in one
// stream rather than a cache miss per symbol) finds what all three report;
// the findings are then put in table order and go out check by check.
void usage_checks() {
    std::vector<const global_symbol*> assigned, unused, undefined;
    for (uint32_t i = global_count(); i-- > 0;) {
        if ((i & 0xFFFF) == 0 && interrupted) pass2_exit(exit_interrupted);
        const global_symbol* s = global_at(i);
        if (assigned_finding(s) != no_finding) assigned.push_back(s);
        if (is_never_used(s)) unused.push_back(s);
        if (is_never_defined(s)) undefined.push_back(s);
    }
    for (const global_symbol* s : in_table_order(assigned))
        report_at(assigned_finding(s) == assigned_unused ? msg_assigned_unused : msg_should_be_static, s);
    for (const global_symbol* s : in_table_order(unused)) report_at(msg_never_used, s);
    // The text names no place; the channel gives the first use the
    // records show.
    for (const global_symbol* s : in_table_order(undefined)) {
        use_place use = first_use(s);
        p2_report_finding(msg_never_defined, use.file, use.file ? use.line : 0, s->name);
    }
}

}  // namespace pass2
