// The end-of-run usage checks over the whole program.
//
// Three walks over the global table, bucket 0 to 1020 and each chain from
// its head: globals assigned but never read (and, with -T, globals that no
// other file refers to and so could be static), globals never used at all,
// and names used but defined nowhere, not even in a library.
#include <cstring>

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
    p2_report(p2_messages[m].kind, p2_messages[m].format, s->name, s->file, s->line);
}

bool could_be_static(const global_symbol* s) {
    uint16_t f = s->flags;
    return !(f & (gf_other_file | gf_library)) && module_count != 1 && (f & gf_defined) &&
           !(uint16_t(s->type[0]) & interrupt_function) && (f & (gf_used | gf_assigned));
}

void check_assigned(const global_symbol* s) {
    uint16_t kinds = s->flags & (gf_library | gf_assigned | gf_used | gf_defined);
    if (kinds == (gf_assigned | gf_defined)) {
        if (!in_header_file(s->file)) report_at(msg_assigned_unused, s);
    } else if (static_check_on && could_be_static(s)) {
        report_at(msg_should_be_static, s);
    }
}

void check_never_used(const global_symbol* s) {
    uint16_t kinds = s->flags & (gf_library | gf_assigned | gf_used | gf_defined);
    if (kinds == gf_defined && std::strcmp(s->name, "main") != 0) report_at(msg_never_used, s);
}

void check_never_defined(const global_symbol* s) {
    if ((s->flags & (gf_library | gf_used | gf_defined)) == gf_used)
        p2_report(p2_messages[msg_never_defined].kind, p2_messages[msg_never_defined].format,
                  s->name);
}

void walk(void (*check)(const global_symbol*), bool poll) {
    for (int b = 0; b < global_buckets; b++) {
        if (poll && interrupted) pass2_exit(exit_interrupted);
        for (const global_symbol* s = global_table[b]; s; s = s->next) check(s);
    }
}

}  // namespace

void usage_checks() {
    walk(check_assigned, true);
    walk(check_never_used, true);
    walk(check_never_defined, false);
}

}  // namespace pass2
