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

}  // namespace

// The checks report walk by walk, bucket 0 to 1020 and each chain from its
// head.  One walk finds what all three report (on a large program a walk is
// a cache miss per symbol), and the reports then go out in that order.
void usage_checks() {
    std::vector<const global_symbol*> assigned, unused, undefined;
    for (int b = 0; b < global_buckets; b++) {
        if (interrupted) pass2_exit(exit_interrupted);
        for (const global_symbol* s = global_table[b]; s; s = s->next) {
            if (assigned_finding(s) != no_finding) assigned.push_back(s);
            if (is_never_used(s)) unused.push_back(s);
            if (is_never_defined(s)) undefined.push_back(s);
        }
    }
    for (const global_symbol* s : assigned)
        report_at(assigned_finding(s) == assigned_unused ? msg_assigned_unused : msg_should_be_static, s);
    for (const global_symbol* s : unused) report_at(msg_never_used, s);
    // The text names no place; the channel gives the first use the
    // records show.
    for (const global_symbol* s : undefined) {
        use_place use = first_use(s);
        p2_report_finding(msg_never_defined, use.file, use.file ? use.line : 0, s->name);
    }
}

}  // namespace pass2
