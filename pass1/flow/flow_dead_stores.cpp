// The dead-store check.  Each block's items become a list of events, the
// reads and writes of tracked variables in the order they happen; a write
// inside the second operand of && or || or an alternative of ?: may not
// happen and kills nothing.  Live sets are bit sets over the variables,
// joined over the edges until nothing changes (each block's reads and
// sure writes summed up once as the bits it makes live and kills).  A store is reported only
// where nothing doubtful surrounds it: the variable is a local of the body
// whose address is not taken, it is read somewhere in the function (one
// never read at all is the end-of-scope check's business), the store is a
// plain assignment statement (not an initialiser, an increment or a
// compound assignment, which are idioms), and the value stored is computed
// (a constant put in for safety, such as p = NULL after free, is left
// alone) and not the variable itself.
#include "pass1/flow/flow_dead_stores.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <vector>

#include "pass1/flow/flow_reports.h"
#include "pass1/flow/flow_state.h"
#include "pass1/preproc/codes.h"

namespace pass1 {

namespace {

// Above this many block-variable pairs the check is skipped.
constexpr size_t cell_limit = size_t(1) << 25;

struct store_event {
    int16_t var;
    bool write;
    bool kills;        // a write that surely happens
    bool reportable;   // a write the check may report
    int32_t line;
};

bool tracked(int v) {
    if (v < 0) return false;
    const flow_var& var = flow.vars[size_t(v)];
    return !var.dropped && var.elements < 0 && (var.kind == fv_int || var.kind == fv_pointer);
}

int strip(int x) {
    while (x >= 0 && flow.exprs[size_t(x)].op >= op_conv_first && flow.exprs[size_t(x)].op <= op_conv_last)
        x = flow.exprs[size_t(x)].a;
    return x;
}

bool is_name(int x) {
    if (x < 0) return false;
    int op = flow.exprs[size_t(x)].op;
    return op == op_name || op == op_reg_name || op == op_released_name;
}

// Made of constants alone.
bool constant_value(int x, int depth = 0) {
    x = strip(x);
    if (x < 0 || depth > 32) return false;
    const flow_expr& e = flow.exprs[size_t(x)];
    if (e.op == op_icon || e.op == op_lcon || e.op == op_string) return true;
    if (e.op == op_neg || e.op == op_compl || e.op == op_not) return constant_value(e.a, depth + 1);
    if (e.op == op_address && e.var < 0 && e.a < 0) return true;
    return false;
}

void collect_node(int x, bool sure, std::pmr::vector<store_event>& out, int depth);

// The events of expression x (none for an absent operand, tested here so
// that the many absent ones cost no call).
inline void collect(int x, bool sure, std::pmr::vector<store_event>& out, int depth) {
    if (x >= 0) collect_node(x, sure, out, depth);
}

void collect_write(const flow_expr& e, bool sure, std::pmr::vector<store_event>& out, int depth) {
    int target = strip(e.a);
    bool named = is_name(target) && tracked(flow.exprs[size_t(target)].var);
    if (!named) {
        collect(e.a, sure, out, depth + 1);
        collect(e.b, sure, out, depth + 1);
        return;
    }
    int16_t v = flow.exprs[size_t(target)].var;
    bool plain = e.op == op_assign;
    if (!plain) out.push_back({v, false, false, false, e.line});
    collect(e.b, sure, out, depth + 1);
    bool self = plain && is_name(strip(e.b)) && flow.exprs[size_t(strip(e.b))].var == v;
    bool reportable = sure && plain && !self && !e.initialiser && !constant_value(e.b) &&
                      flow.vars[size_t(v)].local;
    out.push_back({v, true, sure, reportable, e.line});
}

void collect_node(int x, bool sure, std::pmr::vector<store_event>& out, int depth) {
    if (depth > 400) return;
    const flow_expr& e = flow.exprs[size_t(x)];
    switch (e.op) {
    case op_name:
    case op_reg_name:
    case op_released_name:
        if (tracked(e.var)) out.push_back({e.var, false, false, false, e.line});
        return;
    case op_assign:
    case op_add_assign: case op_sub_assign: case op_mul_assign: case op_div_assign:
    case op_mod_assign: case op_shr_assign: case op_shl_assign: case op_and_assign:
    case op_or_assign: case op_xor_assign:
        collect_write(e, sure, out, depth);
        return;
    case op_pre_inc: case op_pre_dec: case op_post_inc: case op_post_dec: {
        int target = strip(e.a);
        if (is_name(target) && tracked(flow.exprs[size_t(target)].var)) {
            int16_t v = flow.exprs[size_t(target)].var;
            out.push_back({v, false, false, false, e.line});
            out.push_back({v, true, sure, false, e.line});
        } else {
            collect(e.a, sure, out, depth + 1);
        }
        return;
    }
    case op_andand:
    case op_oror:
        collect(e.a, sure, out, depth + 1);
        collect(e.b, false, out, depth + 1);
        return;
    case op_question:
        collect(e.a, sure, out, depth + 1);
        collect(e.b, false, out, depth + 1);
        collect(e.c, false, out, depth + 1);
        return;
    case op_call:
    case op_call_no_args:
        collect(e.a, sure, out, depth + 1);
        for (int i = 0; i < e.count; i++) collect(flow.args[size_t(e.value) + size_t(i)], sure, out, depth + 1);
        return;
    default:
        collect(e.a, sure, out, depth + 1);
        collect(e.b, sure, out, depth + 1);
        collect(e.c, sure, out, depth + 1);
        return;
    }
}

// Walks the events back from live after them, reporting the stores that
// nothing reads.  Only the events of candidates are there, each with its
// bit number in `var`.
void transfer(const std::pmr::vector<store_event>& ev, size_t from, size_t to, std::pmr::vector<uint64_t>& live,
              const std::pmr::vector<int16_t>& var_of_bit) {
    for (size_t i = to; i-- > from;) {
        const store_event& e = ev[i];
        size_t w = size_t(e.var) / 64;
        uint64_t bit = uint64_t(1) << (size_t(e.var) % 64);
        if (!e.write) {
            live[w] |= bit;
            continue;
        }
        if (e.reportable && !(live[w] & bit))
            report_dead_store(e.line, flow.vars[size_t(var_of_bit[size_t(e.var)])].name.c_str());
        if (e.kills) live[w] &= ~bit;
    }
}

}  // namespace

void check_dead_stores(const std::vector<bool>& reached, std::span<const size_t> order) {
    size_t n = flow.blocks.size(), nv = flow.vars.size();
    if (n == 0 || nv == 0 || n * nv > cell_limit) return;
    // The events of all blocks in one list; block b's from first[b].
    // Its arrays from one region, given back at once at the end: a
    // function of common size needs no more than the buffer here.
    alignas(std::max_align_t) char room[4096];
    std::pmr::monotonic_buffer_resource region(room, sizeof room);
    std::pmr::vector<store_event> events(&region);
    events.reserve(flow.exprs.size());
    std::pmr::vector<size_t> first(n + 1, 0, &region);
    for (size_t b = 0; b < n; b++) {
        first[b] = events.size();
        for (const flow_item& it : flow.blocks[b].items)
            if (it.kind != fi_declare) collect(it.expr, true, events, 0);
    }
    first[n] = events.size();
    // The candidates: variables read somewhere with a store the check may
    // report.  Whether one is live depends on its own events alone, so the
    // others are left out and the candidates numbered densely.
    std::pmr::vector<int16_t> bit_of(nv, -1, &region);
    std::pmr::vector<char> read_somewhere(nv, 0, &region), stored(nv, 0, &region);
    for (const store_event& e : events) {
        if (!e.write) read_somewhere[size_t(e.var)] = 1;
        else if (e.reportable) stored[size_t(e.var)] = 1;
    }
    std::pmr::vector<int16_t> var_of_bit(&region);
    for (size_t v = 0; v < nv; v++)
        if (read_somewhere[v] && stored[v]) {
            bit_of[v] = int16_t(var_of_bit.size());
            var_of_bit.push_back(int16_t(v));
        }
    if (var_of_bit.empty()) return;
    size_t words = (var_of_bit.size() + 63) / 64;
    // Each block's events, candidates only, renumbered.
    size_t kept = 0;
    for (size_t b = 0; b < n; b++) {
        size_t from = first[b];
        first[b] = kept;
        for (size_t i = from; i < first[b + 1]; i++) {
            int16_t bit = bit_of[size_t(events[i].var)];
            if (bit < 0) continue;
            events[kept] = events[i];
            events[kept++].var = bit;
        }
    }
    first[n] = kept;
    events.resize(kept);
    // Each block's effect on the live set, read backwards once: live on
    // entry = gen | (live on exit & ~kill).
    std::pmr::vector<uint64_t> gen(n * words, 0, &region), kill(n * words, 0, &region);
    for (size_t b = 0; b < n; b++) {
        uint64_t* g = &gen[b * words];
        uint64_t* k = &kill[b * words];
        for (size_t i = first[b + 1]; i-- > first[b];) {
            const store_event& e = events[i];
            size_t w = size_t(e.var) / 64;
            uint64_t bit = uint64_t(1) << (size_t(e.var) % 64);
            if (!e.write) {
                g[w] |= bit;
            } else if (e.kills) {
                g[w] &= ~bit;
                k[w] |= bit;
            }
        }
    }
    std::pmr::vector<uint64_t> live_in(n * words, 0, &region);
    std::pmr::vector<uint64_t> live(words, 0, &region);
    auto live_out = [&](size_t b) {
        for (size_t w = 0; w < words; w++) live[w] = 0;
        for (const flow_edge& e : flow.blocks[b].out) {
            const uint64_t* in = &live_in[size_t(e.to) * words];
            for (size_t w = 0; w < words; w++) live[w] |= in[w];
        }
    };
    bool changed = true;
    int rounds = 0;
    if (words == 1) {
        // Up to 64 candidates, the usual case: one word per block.
        while (changed && rounds++ < 1000) {
            changed = false;
            for (size_t i = order.size(); i-- > 0;) {
                size_t b = order[i];
                uint64_t out = 0;
                for (const flow_edge& e : flow.blocks[b].out) out |= live_in[size_t(e.to)];
                uint64_t v = live_in[b] | gen[b] | (out & ~kill[b]);
                if (v != live_in[b]) changed = true;
                live_in[b] = v;
            }
        }
    }
    while (changed && rounds++ < 1000) {
        changed = false;
        for (size_t i = order.size(); i-- > 0;) {
            size_t b = order[i];
            live_out(b);
            uint64_t* in = &live_in[b * words];
            const uint64_t* g = &gen[b * words];
            const uint64_t* k = &kill[b * words];
            for (size_t w = 0; w < words; w++) {
                uint64_t v = in[w] | g[w] | (live[w] & ~k[w]);
                if (v != in[w]) changed = true;
                in[w] = v;
            }
        }
    }
    if (changed) return;  // no fixed point within the bound: nothing said
    for (size_t b = 0; b < n; b++) {
        if (!reached[b] || first[b] == first[b + 1]) continue;
        live_out(b);
        transfer(events, first[b], first[b + 1], live, var_of_bit);
    }
}

}  // namespace pass1
