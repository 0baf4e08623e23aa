// The rule selection from the command line: --style, --no-static-check and
// pass1's -w options, read as pass1 reads them (a leading '-' turns off,
// "all" names every switch, digits set the limit and name none).
#include "nerak/rule_selection.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "pass2/report.h"

namespace nerak {

namespace {

// The extended checks on in nerak's runs: those whose findings on real
// DOS-era code were all deserved.  The others (fall-through, signed and
// unsigned comparisons, negative constants for unsigned objects, names
// that count as 0 in #if, locals that hide other names, local addresses
// kept in longer-lived objects) mostly report what the code does on
// purpose, and stay for the user to ask for by name or with -wext; plain
// char as an index depends on -K, so it is left to the user too.
constexpr const char* nerak_extended_defaults[] = {
    "asc", "prc", "idn", "shc", "ovf", "nar", "fad", "pow", "enr",
    "esw", "rng", "fmt", "scn", "umc",
    "sud", "kra", "bnd", "sza", "stl", "sem", "ind", "fti",
    "c99",  // one finding per C99 construct in a file read as C89
    // The path checks precise on real code.
    "upt", "nlp", "lek", "ovv", "cnd", "dst",
};

int switch_named(const char* t) {
    for (int i = 0; i < pass1::warning_switch_count; i++)
        if (strncasecmp(t, pass1::warning_switches[size_t(i)].name, 3) == 0) return i;
    return -1;
}

void apply_warning_flag(rule_selection& sel, const std::string& flag) {
    const char* t = flag.c_str() + 2;
    bool on = *t != '-';
    if (!on) t++;
    if (std::isdigit(static_cast<unsigned char>(*t))) return;
    // As pass1 reads them: all is the classic switches, ext the extended.
    if (strcasecmp(t, "all") == 0) {
        for (int i = 0; i < pass1::classic_switch_count; i++) sel.switch_on[size_t(i)] = on;
        if (!on) sel.pass1_silent = true;
        return;
    }
    if (strcasecmp(t, "ext") == 0) {
        for (int i = pass1::sw_asc; i < pass1::extended_switch_end; i++) sel.switch_on[size_t(i)] = on;
        return;
    }
    if (strcasecmp(t, "flo") == 0) {
        // The path checks' group, as pass1 reads it.
        for (int i = pass1::extended_switch_end; i < pass1::path_switch_end; i++) {
            sel.switch_on[size_t(i)] = on;
            sel.named_on[size_t(i)] = on;
        }
        return;
    }
    int sw = switch_named(t);
    if (sw < 0) return;
    sel.switch_on[size_t(sw)] = on;
    sel.named_on[size_t(sw)] = on;
}

}  // namespace

rule_selection selection_of(const command_options& opts) {
    rule_selection sel;
    sel.style = opts.style;
    sel.static_check = opts.static_check;
    pass1::reset_warning_switches();  // the defaults, and the names
    for (int i = 0; i < pass1::warning_switch_count; i++)
        sel.switch_on[size_t(i)] = pass1::warning_switches[size_t(i)].enabled != 0;
    for (const char* name : nerak_extended_defaults) {
        int sw = switch_named(name);
        if (sw >= 0) sel.switch_on[size_t(sw)] = true;
    }
    for (const std::string& f : opts.pass1_flags)
        if (f.size() > 2 && f[0] == '-' && (f[1] == 'w' || f[1] == 'W')) apply_warning_flag(sel, f);
    return sel;
}

std::vector<std::string> default_switch_flags() {
    std::vector<std::string> flags;
    for (const char* name : nerak_extended_defaults) flags.push_back(std::string("-w") + name);
    return flags;
}

bool shown(const rule_selection& sel, const message_rule& rule) {
    if (rule.cls != nerak_rules::rule_class::style || sel.style) return true;
    // The finding's own switch: of message 147, say, the one of its statement.
    std::vector<int> sws;
    if (!rule.switch_name.empty()) {
        for (int i = 0; i < pass1::warning_switch_count; i++)
            if (rule.switch_name == pass1::warning_switches[size_t(i)].name) sws.push_back(i);
    } else if (rule.id.compare(0, 3, "P1-") == 0) {
        sws = switches_of(std::atoi(rule.id.c_str() + 3));
    }
    for (int sw : sws)
        if (sel.named_on[size_t(sw)]) return true;
    return false;
}

bool rule_on(const rule_selection& sel, int pass, int number) {
    message_rule rule;
    const nerak_rules::rule_info* info = rule_info(pass, number);
    if (!info) return false;
    rule.cls = info->cls;
    char id[16];
    std::snprintf(id, sizeof id, pass == 1 ? "P1-%03d" : "P2-%d", number);
    rule.id = id;
    if (!shown(sel, rule)) return false;
    if (pass == 2) return number != pass2::msg_should_be_static + 1 || sel.static_check;
    if (sel.pass1_silent) return false;
    std::vector<int> sws = switches_of(number);
    if (sws.empty()) return true;
    for (int sw : sws)
        if (sel.switch_on[size_t(sw)]) return true;
    return false;
}

}  // namespace nerak
