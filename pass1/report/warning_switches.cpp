// The warning switches and the -w option that sets them.  Each switch is a
// three-letter name with an enabled flag; the report functions test the
// switch a guarded warning names in the catalogue.  -w also sets the warning
// limit (-w<digits>), the 30 classic switches at once (-wall, -w-all), the
// extended checks at once (-wext, -w-ext) and a few extras carried behind a
// switch name (sig+, lfb<n>, tys<c>).
#include "pass1/report/warning_switches.h"

#include <strings.h>

#include "common/char_classes.h"
#include "common/handle_io.h"
#include "common/process_exit.h"
#include "pass1/report/option_values.h"
#include "pass1/report/settings.h"

namespace pass1 {

namespace {

// Names and defaults, in table order.
constexpr warning_switch_table default_switches = {{
    {"fbr", 0}, {"ebr", 0}, {"wbr", 0}, {"ibr", 0}, {"iag", 1}, {"spc", 0},
    {"tri", 1}, {"com", 1}, {"inc", 1}, {"lfb", 0}, {"tye", 1}, {"tys", 1},
    {"tyb", 0}, {"typ", 1}, {"tyg", 1}, {"unr", 1}, {"stv", 1}, {"elb", 1},
    {"con", 1}, {"mxp", 1}, {"hdr", 1}, {"shd", 0}, {"prn", 1}, {"cil", 1},
    {"enu", 1}, {"nus", 1}, {"sig", 1}, {"pro", 1}, {"ret", 1}, {"lib", 0},
    // Warnings that had no switch of their own: ambiguous operators,
    // possible use before definition, evaluation order, code without
    // effect, non-portable and suspicious pointer conversions, unsigned
    // comparisons, runtime division by zero, unused labels, the address of
    // an automatic returned, unreachable and negative cases.
    {"amb", 1}, {"def", 1}, {"ord", 1}, {"eff", 1}, {"rpt", 1}, {"sus", 1},
    {"ucm", 1}, {"zdi", 1}, {"lbl", 1}, {"adr", 1}, {"cas", 1},
    // The extended checks, off by default.
    {"asc", 0}, {"prc", 0}, {"idn", 0}, {"shc", 0}, {"ovf", 0}, {"nar", 0}, {"fad", 0}, {"pow", 0}, {"enr", 0},
    {"fth", 0}, {"esw", 0}, {"sgn", 0}, {"neg", 0}, {"rng", 0}, {"fmt", 0}, {"scn", 0}, {"umc", 0}, {"ifu", 0},
    {"shw", 0}, {"sud", 0}, {"kra", 0}, {"bnd", 0}, {"sza", 0}, {"stl", 0}, {"chx", 0}, {"sem", 0},
    {"ind", 0}, {"fti", 0}, {"esc", 0},
    {"c99", 0},
    // The path checks, off by default.
    {"upt", 0}, {"nlp", 0}, {"uaf", 0}, {"lek", 0}, {"obo", 0}, {"idx", 0}, {"ovv", 0}, {"shv", 0},
    {"dvz", 0}, {"cnd", 0}, {"dst", 0},
    {"", 0},
}};

int find_switch(const char* name) {
    for (int i = 0; default_switches[i].name[0]; i++)
        if (strncasecmp(name, warning_switches[i].name, 3) == 0) return i;
    return -1;
}

// What a switch turned on reads from the characters after its name.
void switch_extras(int sw, const char* rest) {
    if (sw == sw_sig) {
        settings.sig_plus = rest[0] == '+';
    } else if (sw == sw_lfb) {
        if (is_digit(rest[0])) {
            settings.body_length_limit = decimal_value(rest);
            if (settings.body_length_limit < 1) settings.body_length_limit = 120;
        }
    } else if (sw == sw_tys) {
        if (rest[0]) settings.typedef_style = rest[0];
    }
}

}  // namespace

warning_switch_table warning_switches;

bool any_flow_switch_on() {
    for (int i = extended_switch_end; i < path_switch_end; i++)
        if (warning_switches[i].enabled) return true;
    return false;
}

void reset_warning_switches() { warning_switches = default_switches; }

void warning_option(const char* text, const char* prog) {
    bool on = true;
    if (text[0] == '-') {
        on = false;
        text++;
    }
    if (is_digit(text[0])) {
        settings.warning_limit = decimal_value(text);
        return;
    }
    if (strcasecmp(text, "all") == 0) {
        for (int i = 0; i < classic_switch_count; i++) warning_switches[i].enabled = on;
        if (!on) settings.report_mode = 1;
        return;
    }
    if (strcasecmp(text, "ext") == 0) {
        for (int i = sw_asc; i < extended_switch_end; i++) warning_switches[i].enabled = on;
        return;
    }
    if (strcasecmp(text, "flo") == 0) {
        for (int i = extended_switch_end; i < path_switch_end; i++) warning_switches[i].enabled = on;
        return;
    }
    int sw = find_switch(text);
    if (sw < 0) {
        hprintf(2, "%s: unknown warning name '%s'\r\n", prog, text);
        process_exit(169);
    }
    warning_switches[sw].enabled = on;
    if (on) switch_extras(sw, text + 3);
}

}  // namespace pass1
