// The warning switches and the -w option that sets them.  A guarded
// warning names its switch in the catalogue (or, for the few shared by
// several switches, at the call), and the report functions test it.  The
// first 30 are the classic set that -wall and -w-all set; the ones after
// lib give a switch to warnings that had none, on by default, so that each
// can be turned off on its own; the extended checks after those are off
// unless named or turned on by -wext.
#pragma once
#include <array>
#include <cstdint>

namespace pass1 {

// Warning switches, in table order.
enum warning_switch_index {
    sw_fbr, sw_ebr, sw_wbr, sw_ibr, sw_iag, sw_spc, sw_tri, sw_com, sw_inc, sw_lfb,
    sw_tye, sw_tys, sw_tyb, sw_typ, sw_tyg, sw_unr, sw_stv, sw_elb, sw_con, sw_mxp,
    sw_hdr, sw_shd, sw_prn, sw_cil, sw_enu, sw_nus, sw_sig, sw_pro, sw_ret, sw_lib,
    sw_amb, sw_def, sw_ord, sw_eff, sw_rpt, sw_sus, sw_ucm, sw_zdi, sw_lbl, sw_adr,
    sw_cas,
    // The extended checks (-wext): the first of them, then the rest in order.
    sw_asc, sw_prc, sw_idn, sw_shc, sw_ovf, sw_nar, sw_fad, sw_pow, sw_enr,
    sw_fth, sw_esw, sw_sgn, sw_neg, sw_rng, sw_fmt, sw_scn, sw_umc, sw_ifu,
    sw_shw, sw_sud, sw_kra, sw_bnd, sw_sza, sw_stl, sw_chx, sw_sem, sw_ind, sw_fti, sw_esc,
    sw_c99,  // C99 constructs in a C89 run
    extended_switch_end,
    // The path checks (-wflo).
    sw_upt = extended_switch_end, sw_nlp, sw_uaf, sw_lek, sw_obo, sw_idx, sw_ovv, sw_shv, sw_dvz, sw_cnd, sw_dst,
    path_switch_end,
    warning_switch_count = path_switch_end,
    // -wall and -w-all set the classic 30 only: the warnings behind the
    // later switches are counted under -w-all as they always were.
    classic_switch_count = sw_lib + 1,
    sw_none = -1, sw_by_caller = -2
};

struct warning_switch {
    char name[4];
    int16_t enabled;
};
// The switches in table order and an empty end marker; reset_warning_switches
// assigns the defaults to the whole table.
using warning_switch_table = std::array<warning_switch, warning_switch_count + 1>;
extern warning_switch_table warning_switches;
inline bool warn_on(int sw) { return warning_switches[sw].enabled != 0; }
// The switches -wext and -w-ext set: sw_asc up to extended_switch_end.
inline bool is_extended_switch(int sw) { return sw >= sw_asc && sw < extended_switch_end; }
// The switches of the path checks, which -wflo and -w-flo set.
inline bool is_flow_switch(int sw) { return sw >= extended_switch_end && sw < path_switch_end; }
bool any_flow_switch_on();
// The checks that judge the parsed tree, which after an error may be the
// parser's recovery: the extended ones but c99, whose findings are the
// text's, and the path checks.
inline bool judges_the_tree(int sw) { return (is_extended_switch(sw) && sw != sw_c99) || is_flow_switch(sw); }

// The -w option text after its letter; prog is used in the message for an
// unknown switch name (exit 169).  `all` sets the classic switches, `ext`
// the extended ones, `flo` the path checks.
void warning_option(const char* text, const char* prog);

void reset_warning_switches();  // the switch defaults

}  // namespace pass1
