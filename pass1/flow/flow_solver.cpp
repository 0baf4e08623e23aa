// The solver.  Blocks are walked in rounds in reverse postorder, which
// puts a block before the blocks it leads to except along the edges back
// to a loop's head; each round takes the blocks whose facts on entry
// changed, walks their items and hands what comes out along each edge,
// refined by the edge's condition, to the block it leads to.  A block
// outside every loop waits while a loop before it has not settled, so the
// code past a loop is walked once with what the loop finally gives.  A
// loop head widens what comes back to it, so loops settle; past a bound on
// the work the function is given up silently.  Reports are made as the
// blocks are walked and kept with the walk; a block's last walk is the one
// made from its facts at the fixed point, and only its reports are said.
#include "pass1/flow/flow_solver.h"

#include <algorithm>
#include <cstddef>
#include <memory_resource>
#include <utility>
#include <vector>

#include "pass1/decl/function_def.h"
#include "pass1/flow/flow_dead_stores.h"
#include "pass1/flow/flow_eval.h"
#include "pass1/flow/flow_reports.h"
#include "pass1/flow/flow_state.h"
#include "pass1/preproc/lexer.h"

namespace pass1 {

namespace {

constexpr int widen_after = 1;
constexpr int64_t steps_per_block = 40;

// The loop depth of each block: how many loop bodies hold it.  An edge
// that goes back to an earlier block closes a loop; its body is the header
// and every block that reaches the edge's source without passing through
// the header (found backwards from the source), so that a block numbered
// inside the range but only reached after the loop (its exit) is not in it.
// The ways into each block are one flat array; a block joins a body when
// its mark is not yet that edge's number, so no array is cleared per loop.
std::pmr::vector<int> loop_depths(std::pmr::memory_resource* region) {
    size_t n = flow.blocks.size();
    std::pmr::vector<int32_t> first(n + 1, 0, region);
    for (size_t b = 0; b < n; b++)
        for (const flow_edge& e : flow.blocks[b].out) first[size_t(e.to) + 1]++;
    for (size_t i = 0; i < n; i++) first[i + 1] += first[i];
    std::pmr::vector<int32_t> into(size_t(first[n]), 0, region);
    std::pmr::vector<int32_t> fill(first.begin(), first.end() - 1, region);
    for (size_t b = 0; b < n; b++)
        for (const flow_edge& e : flow.blocks[b].out) into[size_t(fill[size_t(e.to)]++)] = int32_t(b);
    std::pmr::vector<int> depth(n, 0, region);
    std::pmr::vector<int32_t> mark(n, -1, region);
    std::pmr::vector<int32_t> work(region);
    int32_t loop = 0;
    for (size_t b = 0; b < n; b++)
        for (const flow_edge& e : flow.blocks[b].out) {
            if (size_t(e.to) > b) continue;
            mark[size_t(e.to)] = loop;
            depth[size_t(e.to)]++;
            work.clear();
            if (mark[b] != loop) {
                mark[b] = loop;
                depth[b]++;
                work.push_back(int32_t(b));
            }
            while (!work.empty()) {
                int32_t x = work.back();
                work.pop_back();
                for (int32_t i = first[size_t(x)]; i < first[size_t(x) + 1]; i++) {
                    int32_t p = into[size_t(i)];
                    if (mark[size_t(p)] != loop) {
                        mark[size_t(p)] = loop;
                        depth[size_t(p)]++;
                        work.push_back(p);
                    }
                }
            }
            loop++;
        }
    return depth;
}

// Edges into an empty block that only falls through to another go to that
// one instead: the joins and copies of facts the solver makes are those of
// the blocks that do something.
void skip_empty_blocks() {
    size_t n = flow.blocks.size();
    auto passes_on = [](const flow_block& b) {
        return b.items.empty() && !b.stops && b.out.size() == 1 && b.out[0].kind == fe_plain;
    };
    std::vector<int32_t> target(n);
    for (size_t b = 0; b < n; b++) {
        // Follow the chain, a bounded number of steps (a ring of empty
        // blocks, an empty endless loop, stays where it is).
        int32_t t = int32_t(b);
        for (int steps = 0; steps < 64 && passes_on(flow.blocks[size_t(t)]); steps++)
            t = flow.blocks[size_t(t)].out[0].to;
        target[b] = t;
    }
    for (flow_block& b : flow.blocks)
        for (flow_edge& e : b.out) e.to = target[size_t(e.to)];
}

// The blocks reached from the entry in reverse postorder (an explicit
// stack: a function's graph may be deep).  A block's edges are followed
// last first, so that the first edge's blocks (a loop's body, an if's
// then part) come before the others' (the code past the loop).
std::pmr::vector<size_t> reverse_postorder(std::pmr::memory_resource* region) {
    size_t n = flow.blocks.size();
    std::pmr::vector<size_t> post(region);
    post.reserve(n);
    std::pmr::vector<char> seen(n, 0, region);
    std::pmr::vector<std::pair<size_t, size_t>> stack(region);  // block, next edge
    stack.push_back({0, 0});
    seen[0] = 1;
    while (!stack.empty()) {
        auto& [b, i] = stack.back();
        const auto& out = flow.blocks[b].out;
        if (i < out.size()) {
            size_t to = size_t(out[out.size() - 1 - i++].to);
            if (!seen[to]) {
                seen[to] = 1;
                stack.push_back({to, 0});
            }
            continue;
        }
        post.push_back(b);
        stack.pop_back();
    }
    std::reverse(post.begin(), post.end());
    return post;
}

// How many loops hold each place of the order, as the order sees them: a
// loop runs from a way back's target to its source in rank.  The
// scheduling alone reads it.
std::pmr::vector<int> loops_by_rank(const std::pmr::vector<size_t>& order, const std::pmr::vector<size_t>& rank,
                                    std::pmr::memory_resource* region) {
    std::pmr::vector<int> open(order.size() + 1, 0, region);
    for (size_t b : order)
        for (const flow_edge& e : flow.blocks[b].out) {
            size_t to = size_t(e.to);
            if (rank[to] <= rank[b]) {
                open[rank[to]]++;
                open[rank[b] + 1]--;
            }
        }
    for (size_t i = 1; i < open.size(); i++) open[i] += open[i - 1];
    return open;
}

// A path left the function (a return, the end of the body).
bool exit_seen = false;

// The facts after block b's items.
void walk_items(size_t b, flow_facts& st, int end_line) {
    for (const flow_item& it : flow.blocks[b].items) {
        if (!st.reached) return;
        switch (it.kind) {
        case fi_declare:
            declare_var(it.expr, st);
            break;
        case fi_eval:
            eval_expr(it.expr, st);
            break;
        case fi_return: {
            flow_value v = eval_expr(it.expr, st);
            if (flow_heap* h = heap_block_of(v, st)) h->state = fb_escaped;
            exit_leaks(it.line > 0 ? it.line : end_line, st);
            st.reached = false;
            exit_seen = true;
            break;
        }
        default:
            break;
        }
    }
    if (st.reached && flow.blocks[b].out.empty() && !flow.blocks[b].stops) {
        exit_leaks(end_line, st);
        exit_seen = true;
    }
}

// The facts along edge e: st holds those at its block's end and is
// changed into those along the edge.
void along(const flow_edge& e, flow_facts& st) {
    // A variable set on some paths and read past a later test may be set
    // exactly where that test lets the read happen (a flag set with it);
    // so may a pointer null on some paths be not null past a later test.
    // What the test itself makes maybe null is not guarded by it.
    if (e.kind != fe_plain)
        for (flow_fact& f : st.vars) {
            if (f.set == fs_maybe) f.guarded = true;
            if (f.value.null == fn_maybe) f.value.null_guarded = true;
        }
    if (e.kind == fe_true || e.kind == fe_false) {
        refine(e.cond, e.kind == fe_true, e.line, st);
        st.branch = e.line;
    } else if (e.kind == fe_case) {
        refine_case(e.cond, e.value, st);
    }
    if (e.kind == fe_case || e.kind == fe_default) st.branch = e.line;
}

}  // namespace

void run_flow_checks() {
    size_t n = flow.blocks.size();
    if (n == 0) return;
    int end_line = lexer.token_line;
    skip_empty_blocks();
    // The blocks' facts in one region of the function: those of a
    // function of common size fit in the buffer here, a larger one's come
    // from the heap; all of it goes when the function is done.
    alignas(std::max_align_t) char room[16384];
    std::pmr::monotonic_buffer_resource region(room, sizeof room);
    std::pmr::vector<flow_facts> in(&region);
    in.reserve(n);
    for (size_t b = 0; b < n; b++) in.emplace_back(&region);
    std::pmr::vector<int> visits(n, 0, &region);
    in[0] = entry_facts();
    // Rounds over the blocks in reverse postorder, each taking those whose
    // facts on entry changed: a block comes after all that lead to it but
    // along a loop's way back, so most settle in one round.
    std::pmr::vector<size_t> order = reverse_postorder(&region);
    std::pmr::vector<size_t> rank(n, n, &region);
    for (size_t i = 0; i < order.size(); i++) rank[order[i]] = i;
    std::pmr::vector<char> dirty(n, 0, &region);
    dirty[0] = 1;
    size_t pending = 1;
    int64_t budget = int64_t(n) * steps_per_block + 1000;
    flow_eval = flow_eval_context{};
    flow_eval.reporting = true;
    exit_seen = false;
    std::pmr::vector<int> depth = loop_depths(&region);
    std::pmr::vector<int> looped = loops_by_rank(order, rank, &region);
    start_flow_reports(n);
    flow_facts st, scratch;
    while (pending > 0) {
        // The lowest rank a way back made dirty in this round: a block
        // outside every loop waits until the loops before it have settled.
        size_t back = n;
        for (size_t b : order) {
            if (!dirty[b]) continue;
            if (looped[rank[b]] == 0 && back < rank[b]) break;
            dirty[b] = 0;
            pending--;
            if (--budget < 0) {
                flow_eval = flow_eval_context{};
                end_flow_reports();
                return;
            }
            flow_reports_walk(b);
            flow_eval.loop_depth = depth[b];
            st = in[b];
            walk_items(b, st, end_line);
            if (!st.reached) continue;
            // A condition the facts decide, tested once per condition.
            for (const flow_edge& e : flow.blocks[b].out) {
                if (e.kind != fe_true) continue;
                int d = decided(e.cond, st);
                if (d >= 0) report_decided_condition(e.line, d == 1);
                break;
            }
            // Each edge but the last takes a copy of the facts; the last
            // takes them.
            size_t edges = flow.blocks[b].out.size();
            for (size_t k = 0; k < edges; k++) {
                const flow_edge& e = flow.blocks[b].out[k];
                flow_facts& next = k + 1 < edges ? (scratch = st) : st;
                along(e, next);
                if (!next.reached) continue;
                size_t to = size_t(e.to);
                bool widen = ++visits[to] > widen_after && rank[to] <= rank[b];
                if (join_facts(in[to], next, widen) && !dirty[to]) {
                    dirty[to] = 1;
                    pending++;
                    if (rank[to] <= rank[b] && rank[to] < back) back = rank[to];
                }
            }
        }
    }
    if (!exit_seen) {
        const char* name = current_function_name();
        if (name && *name) flow_unit.no_return.insert(name);
    }
    flow_reports_settled();
    flow_eval = flow_eval_context{};
    std::vector<bool> reached(n);
    for (size_t b = 0; b < n; b++) reached[b] = in[b].reached;
    check_dead_stores(reached, order);
    end_flow_reports();
}

}  // namespace pass1
