// Joining and widening the facts of two paths.  A variable set on one path
// and not on the other becomes "maybe set", remembering the branch of the
// unset path; a pointer null on one path and not null on the other becomes
// "maybe null"; intervals take their hull; heap block states unite their
// bits.
#include "pass1/flow/flow_facts.h"

#include <cstring>

#include "pass1/flow/flow_state.h"

namespace pass1 {

namespace {

uint8_t join_null(const flow_value& a, const flow_value& b, int32_t& line) {
    if (a.null == b.null) return a.null;
    auto has = [&](uint8_t n) { return a.null == n || b.null == n; };
    // Null on one path, by a test or an assignment, and anything on the
    // other: maybe null.
    if (has(fn_null) && !has(fn_maybe)) {
        line = a.null == fn_null ? a.null_line : b.null_line;
        return line ? fn_maybe : fn_unknown;
    }
    if (a.null == fn_unknown || b.null == fn_unknown) return fn_unknown;
    if (has(fn_maybe)) {
        line = a.null == fn_maybe ? a.null_line : b.null_line;
        return fn_maybe;
    }
    if (has(fn_null)) {
        line = a.null == fn_null ? a.null_line : b.null_line;
        return line ? fn_maybe : fn_unknown;
    }
    // fn_unchecked and fn_nonnull
    line = a.null == fn_unchecked ? a.null_line : b.null_line;
    return fn_unchecked;
}

bool join_value(flow_value& into, const flow_value& from, const flow_var& v, bool widen) {
    flow_value old = into;
    int64_t lo = from.lo < into.lo ? from.lo : into.lo;
    int64_t hi = from.hi > into.hi ? from.hi : into.hi;
    if (widen) {
        if (lo < into.lo) lo = v.kind == fv_int ? range_low(v.size, v.is_unsigned) : INT32_MIN;
        if (hi > into.hi) hi = v.kind == fv_int ? range_high(v.size, v.is_unsigned) : INT32_MAX;
    }
    into.lo_wide = lo < into.lo ? from.lo_wide : lo > from.lo ? into.lo_wide : (into.lo_wide || from.lo_wide);
    into.hi_wide = hi > into.hi ? from.hi_wide : hi < from.hi ? into.hi_wide : (into.hi_wide || from.hi_wide);
    if (widen && lo < old.lo) into.lo_wide = true;
    if (widen && hi > old.hi) into.hi_wide = true;
    into.lo = lo;
    into.hi = hi;
    int32_t line = into.null_line;
    into.null = join_null(into, from, line);
    into.null_line = line;
    into.null_guarded = into.null == fn_maybe &&
                        ((old.null == fn_maybe && old.null_guarded) || (from.null == fn_maybe && from.null_guarded));
    if (into.origin != from.origin || into.object != from.object) {
        // A null pointer has no origin: the other path's stays.
        if (old.null == fn_null) {
            into.origin = from.origin;
            into.object = from.object;
        } else if (from.null != fn_null) {
            into.origin = fo_unknown;
            into.object = -1;
        }
    }
    if (into.var != from.var) into.var = -1;
    return into.lo != old.lo || into.hi != old.hi || into.null != old.null || into.null_guarded != old.null_guarded ||
           into.null_line != old.null_line || into.origin != old.origin || into.object != old.object ||
           into.var != old.var;
}

bool same_fact(const flow_fact& a, const flow_fact& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

bool join_facts(flow_facts& into, const flow_facts& from, bool widen) {
    if (!from.reached) return false;
    if (!into.reached) {
        into = from;
        return true;
    }
    bool changed = false;
    int32_t into_branch = into.branch;
    if (from.branch > into.branch) into.branch = from.branch;
    size_t nv = into.vars.size() < from.vars.size() ? into.vars.size() : from.vars.size();
    flow_fact* into_vars = into.vars.data();
    const flow_fact* from_vars = from.vars.data();
    for (size_t i = 0; i < nv; i++) {
        flow_fact& a = into_vars[i];
        const flow_fact& b = from_vars[i];
        if (same_fact(a, b)) continue;
        if (a.set != b.set) {
            uint8_t before = a.set;
            if (a.set == fs_set) a.via = b.set == fs_maybe ? b.via : from.branch;
            else if (a.set == fs_unset) a.via = b.set == fs_maybe ? b.via : into_branch;
            a.set = fs_maybe;
            a.guarded = a.guarded || b.guarded;
            changed = changed || before != fs_maybe;
        } else if (a.set == fs_maybe && b.guarded && !a.guarded) {
            a.guarded = true;
            changed = true;
        }
        changed = join_value(a.value, b.value, flow.vars[i], widen) || changed;
    }
    size_t nh = into.heap.size() < from.heap.size() ? into.heap.size() : from.heap.size();
    for (size_t i = 0; i < nh; i++) {
        flow_heap& a = into.heap[i];
        const flow_heap& b = from.heap[i];
        if (a.state == b.state && a.size == b.size && a.line == b.line && a.freed_line == b.freed_line) continue;
        // The size of a block that is not there on one path is the other's.
        if (a.state == fb_none) a.size = b.size;
        else if (b.state != fb_none && a.size != b.size && a.size != -1) {
            a.size = -1;
            changed = true;
        }
        uint8_t s = uint8_t(a.state | b.state);
        if (s != a.state) changed = true;
        a.state = s;
        // The first line of either path, whichever order they came in.
        if (!a.line || (b.line && b.line < a.line)) a.line = b.line;
        if (!a.freed_line || (b.freed_line && b.freed_line < a.freed_line)) a.freed_line = b.freed_line;
    }
    return changed;
}

}  // namespace pass1
