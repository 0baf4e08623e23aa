// Building the control-flow graph and translating expressions.  The
// builder keeps the block being filled (`current`, -1 after a jump, where
// the code that follows is unreachable until a label or case gives it a
// way in) and a stack of the open if statements, loops and switches with
// the blocks their else, break and continue go to.  An expression becomes
// a flow_expr per node: names of parameters and automatic objects become
// tracked variables, calls keep their callee's name and arguments, and
// the few operators the checks read keep their operands.
#include "pass1/flow/flow_recorder.h"

#include <algorithm>

#include "pass1/decl/symbols.h"
#include "pass1/decl/types.h"
#include "pass1/expr/conversions.h"
#include "pass1/expr/node.h"
#include "pass1/flow/flow_library.h"
#include "pass1/flow/flow_solver.h"
#include "pass1/flow/flow_state.h"
#include "pass1/preproc/directives.h"
#include "pass1/preproc/line_processing.h"
#include "pass1/preproc/source_input.h"
#include "pass1/report/diagnostics.h"
#include "pass1/report/warning_switches.h"

namespace pass1 {

namespace {

// Bounds on what one function may take: past them it is not followed.
constexpr int64_t expression_limit = 400000;
constexpr int translate_depth_limit = 400;
constexpr size_t var_limit = 4000;

int new_block() {
    flow.blocks.emplace_back();
    return int(flow.blocks.size()) - 1;
}

void add_edge(int from, int to, uint8_t kind = fe_plain, int32_t cond = -1, int32_t line = 0,
              int64_t value = 0) {
    if (from < 0 || to < 0) return;
    flow_edge e;
    e.to = to;
    e.kind = kind;
    e.cond = cond;
    e.line = line;
    e.value = value;
    flow.blocks[size_t(from)].out.push_back(e);
}

// The block to add to: code after a jump gets a block nothing leads to.
int here() {
    if (flow.current < 0) flow.current = new_block();
    return flow.current;
}

void add_item(uint8_t kind, int32_t expr, int32_t line) {
    flow.blocks[size_t(here())].items.push_back({kind, expr, line});
}

// Goes on in a fresh block that the current one falls into.
int continue_in_new_block() {
    int b = new_block();
    add_edge(flow.current, b);
    flow.current = b;
    return b;
}

// Inlined: translate asks it at every node, and its results go straight
// into the node's fields.
[[gnu::always_inline]] inline void describe_type(const type_desc& t, deriv_cell* deriv, const struct strct* st,
                                                 uint8_t& kind, uint8_t& size, bool& uns, int32_t& target) {
    int outer = type_word(t) & tw_deriv;
    kind = fv_other;
    target = 0;
    if (outer == tw_pointer) {
        kind = fv_pointer;
        type_desc inner = t;
        outermost_removed(inner);
        int in_outer = type_word(inner) & tw_deriv;
        int b = base_of(inner);
        if (in_outer == tw_function || (in_outer == 0 && b == bt_void)) target = 0;
        else target = type_size(typed_view{deriv ? deriv + 0 : nullptr, &inner, st});
        if (in_outer != 0) target = in_outer == tw_pointer ? 4 : 0;
        else if (b == bt_struct || b == bt_union) target = 0;  // layout not needed
        return;
    }
    if (outer != 0) return;
    if (is_long_long(t)) return;  // values past 32 bits: not followed
    switch (base_of(t)) {
    case bt_int: case bt_enum: kind = fv_int; size = 2; uns = false; break;
    case bt_unsigned: kind = fv_int; size = 2; uns = true; break;
    case bt_char: kind = fv_int; size = 1; uns = is_unsigned(t); break;
    case bt_uchar: kind = fv_int; size = 1; uns = true; break;
    case bt_short: kind = fv_int; size = 2; uns = false; break;
    case bt_ushort: kind = fv_int; size = 2; uns = true; break;
    case bt_long: kind = fv_int; size = 4; uns = false; break;
    case bt_ulong: kind = fv_int; size = 4; uns = true; break;
    default: break;
    }
}

bool is_automatic(const symbol* s) {
    return s && (s->kind == kind_auto || s->kind == kind_register);
}

int16_t new_var(const symbol* s, bool local) {
    if (flow.vars.size() >= var_limit) {
        flow.given_up = true;
        return -1;
    }
    // Room for the first sixteen at once (a function without variables
    // takes none).
    if (flow.vars.empty()) flow.vars.reserve(16);
    flow_var v;
    v.name = s->name ? s->name : "";
    v.local = local;
    v.line = s->line;
    int outer = type_word(s->type) & tw_deriv;
    if (outer == tw_array) {
        v.elements = cell_dimension(s->deriv);
        int32_t total = type_size(s);
        v.element_size = v.elements > 0 ? total / v.elements : 0;
        if (v.elements <= 0 || v.element_size <= 0) v.elements = -1;
    } else {
        describe_type(s->type, s->deriv, s->strct, v.kind, v.size, v.is_unsigned, v.element_size);
    }
    if (type_word(s->type) & tw_volatile) v.dropped = true;
    flow.vars.push_back(v);
    int16_t id = int16_t(flow.vars.size() - 1);
    flow.var_of[s] = id;
    return id;
}

int16_t var_of(const symbol* s) {
    auto it = flow.var_of.find(s);
    if (it != flow.var_of.end()) return it->second;
    // A parameter, or a record the flow did not see declared: set on entry.
    return new_var(s, false);
}

int add_expr(const flow_expr& e) {
    flow.exprs.push_back(e);
    return int(flow.exprs.size()) - 1;
}

int translate(const node* n, int depth);

const symbol* name_symbol(const node* n) {
    if (!n) return nullptr;
    if (n->op != op_name && n->op != op_reg_name && n->op != op_released_name) return nullptr;
    return n->Ntr1.sym;
}

const char* callee_name(const node* callee) {
    while (callee && callee->op == op_indirect) callee = callee->Ntr1.tn;
    const symbol* s = name_symbol(callee);
    if (!s || is_automatic(s)) return nullptr;
    return s->name;
}

int translate_call(const node* n, flow_expr& e, int depth) {
    e.callee = callee_name(n->Ntr1.tn);
    if (!e.callee) e.a = translate(n->Ntr1.tn, depth + 1);
    // The arguments, last first in the tree, on a stack shared with the
    // calls inside them: no allocation per call.
    std::vector<const node*>& args = flow.call_nodes;
    size_t base = args.size();
    const node* a = n->Ntr2.tn;
    while (a && a->op == op_arg && a->Ntr1.tn && a->Ntr2.tn) {
        args.push_back(a->Ntr2.tn);
        a = a->Ntr1.tn;
    }
    if (a) args.push_back(a);
    std::vector<int32_t>& ids = flow.call_ids;
    size_t id_base = ids.size();
    for (size_t i = args.size(); i-- > base;) ids.push_back(translate(args[i], depth + 1));
    args.resize(base);
    e.value = int64_t(flow.args.size());
    e.count = int32_t(ids.size() - id_base);
    flow.args.insert(flow.args.end(), ids.begin() + std::ptrdiff_t(id_base), ids.end());
    ids.resize(id_base);
    const flow_library_entry* lib = flow_library_function(e.callee);
    e.library = lib;
    if (lib && lib->role == fl_setjmp) flow.given_up = true;
    if (e.callee && !flow_unit.no_return.empty() && flow_unit.no_return.count(e.callee)) e.no_return = true;
    if (lib && (lib->role == fl_alloc || lib->role == fl_calloc || lib->role == fl_realloc ||
                lib->role == fl_dup))
        e.site = flow.heap_sites++;
    return add_expr(e);
}

// &x: the address of an automatic scalar ends what is known of it.
int translate_address(const node* n, flow_expr& e, int depth) {
    const node* o = n->Ntr1.tn;
    const symbol* s = name_symbol(o);
    if (s && is_automatic(s)) {
        int16_t v = var_of(s);
        bool array = v >= 0 && flow.vars[size_t(v)].elements > 0;
        if (v >= 0 && !array && (type_word(s->type) & tw_deriv) != tw_array)
            flow.vars[size_t(v)].dropped = true;
        e.var = v;
        e.value = array ? 1 : 0;  // 1: an array's first element
        return add_expr(e);
    }
    e.a = translate(o, depth + 1);
    return add_expr(e);
}

int translate(const node* n, int depth) {
    if (!n) return -1;
    if (++flow.work > expression_limit || depth > translate_depth_limit) {
        flow.given_up = true;
        return -1;
    }
    flow_expr e;
    e.op = n->op;
    e.line = n->line;
    describe_type(n->type, n->deriv, n->strct, e.kind, e.size, e.is_unsigned, e.target_size);
    switch (n->op) {
    case op_name:
    case op_reg_name:
    case op_released_name: {
        const symbol* s = n->Ntr1.sym;
        if (is_automatic(s)) {
            e.var = var_of(s);
            e.text_unset = !(s->flags & (sf_defined | sf_assigned));
        }
        return add_expr(e);
    }
    case op_icon:
    case op_lcon:
        e.value = e.is_unsigned ? (e.size == 4 ? int64_t(uint32_t(n->Ntr1.ival))
                                               : int64_t(uint16_t(n->Ntr1.ival)))
                                : int64_t(n->Ntr1.ival);
        if (e.size == 2 && !e.is_unsigned && n->op == op_icon) e.value = int16_t(n->Ntr1.ival);
        return add_expr(e);
    case op_string:
        e.kind = fv_pointer;
        e.count = n->deriv ? cell_dimension(n->deriv) : 0;
        return add_expr(e);
    case op_call:
    case op_call_no_args:
        return translate_call(n, e, depth);
    case op_address:
        return translate_address(n, e, depth);
    case op_question: {
        e.a = translate(n->Ntr1.tn, depth + 1);
        const node* colon = n->Ntr2.tn;
        if (colon && colon->op == op_colon) {
            e.b = translate(colon->Ntr1.tn, depth + 1);
            e.c = translate(colon->Ntr2.tn, depth + 1);
        }
        return add_expr(e);
    }
    default:
        break;
    }
    if (n->op < op_attr_count && (op_attr[n->op] & oa_leaf)) return add_expr(e);
    if (n->op == op_indirect) e.count = type_size(n);
    if (n->op >= op_conv_first && n->op <= op_conv_last && !flow.explicit_casts.empty())
        e.explicit_cast = std::binary_search(flow.explicit_casts.begin(), flow.explicit_casts.end(), n);
    e.a = translate(n->Ntr1.tn, depth + 1);
    if (op_is_binary(n->op) && n->op != op_bit_extract) e.b = translate(n->Ntr2.tn, depth + 1);
    return add_expr(e);
}

int translate_root(const node* n) {
    if (!flow.active || flow.given_up) return -1;
    size_t first = flow.exprs.size();
    // Sorted, the casts are looked up in logarithmic time: an expression
    // may hold many.
    std::sort(flow.explicit_casts.begin(), flow.explicit_casts.end());
    int x = translate(n, 0);
    flow.explicit_casts.clear();
    // A condition a macro wrote is no test anyone wrote at this place.
    if (src.main_buffer.cursor && in_macro_expansion(src.main_buffer.cursor - 1))
        for (size_t i = first; i < flow.exprs.size(); i++) flow.exprs[i].from_macro = true;
    return x;
}

bool recording() { return flow.active && !flow.given_up; }

}  // namespace

void flow_explicit_cast(const node* conversion) {
    if (recording()) flow.explicit_casts.push_back(conversion);
}

namespace {

flow_open* innermost(bool loops_only) {
    for (size_t i = flow.open.size(); i-- > 0;) {
        flow_open& o = flow.open[i];
        if (o.kind == fo_if) continue;
        if (loops_only && o.kind == fo_switch) continue;
        return &o;
    }
    return nullptr;
}

// The condition read for the statement: evaluated at the end of block b,
// whose two edges take its senses.
void branch_on(int b, int cond, int to_true, int to_false, int line) {
    if (cond >= 0) add_item(fi_eval, cond, line);
    add_edge(b, to_true, cond >= 0 ? fe_true : fe_plain, cond, line);
    add_edge(b, to_false, cond >= 0 ? fe_false : fe_plain, cond, line);
}

int take_condition() {
    int c = flow.pending_cond;
    flow.pending_cond = -1;
    return c;
}

int cond_line(int c) { return c >= 0 ? flow.exprs[size_t(c)].line : 0; }

}  // namespace

void start_flow_function() {
    reset_flow_state();
    flow.active = any_flow_switch_on();
    if (!flow.active) return;
    diag.line_log = &flow.reported_lines;
    // Room for a function of some size at once, rather than growing there
    // step by step.
    flow.exprs.reserve(256);
    flow.blocks.reserve(64);
}

void end_flow_function() {
    if (flow.active && !flow.given_up) run_flow_checks();
    diag.line_log = nullptr;
    reset_flow_state();
}

void give_up_flow() { flow.given_up = true; }

void flow_local(symbol* s) {
    if (!recording()) return;
    int16_t v = new_var(s, true);
    if (v >= 0) add_item(fi_declare, v, s->line);
}

void flow_expression(node* e) {
    if (!recording() || !e) return;
    int x = translate_root(e);
    if (x >= 0) add_item(fi_eval, x, e->line);
    if (pragmas.reachable == 0 && flow.current >= 0) {
        // A call that does not return.
        flow.blocks[size_t(flow.current)].stops = true;
        flow.current = -1;
    }
}

void flow_initialisation(node* e) {
    if (!recording() || !e) return;
    int x = translate_root(e);
    if (x < 0) return;
    flow.exprs[size_t(x)].initialiser = true;
    add_item(fi_eval, x, e->line);
}

void flow_condition(node* e) {
    if (!recording()) return;
    flow.pending_cond = e ? translate_root(e) : -1;
}

void flow_if_then() {
    if (!recording()) return;
    int c = take_condition();
    int b = here();
    flow_open o;
    o.kind = fo_if;
    int t = new_block();
    o.a = new_block();
    o.line = cond_line(c);
    branch_on(b, c, t, o.a, o.line);
    flow.open.push_back(o);
    flow.current = t;
}

void flow_if_else() {
    if (!recording() || flow.open.empty() || flow.open.back().kind != fo_if) return;
    flow_open& o = flow.open.back();
    o.b = new_block();
    add_edge(flow.current, o.b);
    flow.current = o.a;
}

void flow_if_end() {
    if (!recording() || flow.open.empty() || flow.open.back().kind != fo_if) return;
    flow_open o = flow.open.back();
    flow.open.pop_back();
    int join = o.b >= 0 ? o.b : o.a;
    add_edge(flow.current, join);
    flow.current = join;
}

namespace {

// A loop opening now: a goto into it from before is told apart by the
// number of blocks made so far.
flow_open open_loop(uint8_t kind) {
    flow_open o;
    o.opened = int32_t(flow.blocks.size());
    o.kind = kind;
    return o;
}

}  // namespace

void flow_while_begin() {
    if (!recording()) return;
    int c = take_condition();
    int head = continue_in_new_block();
    flow_open o = open_loop(fo_loop);
    o.a = head;
    o.b = new_block();
    o.line = cond_line(c);
    int body = new_block();
    branch_on(head, c, body, o.b, o.line);
    flow.open.push_back(o);
    flow.current = body;
}

void flow_do_begin() {
    if (!recording()) return;
    int head = continue_in_new_block();
    flow_open o = open_loop(fo_do);
    o.a = new_block();  // the test
    o.b = new_block();
    o.c = head;
    flow.open.push_back(o);
    flow.current = head;
}

void flow_do_end(node* cond) {
    if (!recording() || flow.open.empty() || flow.open.back().kind != fo_do) return;
    flow_open o = flow.open.back();
    flow.open.pop_back();
    add_edge(flow.current, o.a);
    flow.current = o.a;
    int c = cond ? translate_root(cond) : -1;
    if (c >= 0) branch_on(o.a, c, o.c, o.b, cond_line(c));
    else add_edge(o.a, o.b);
    flow.current = o.b;
}

void flow_for_part(int part, node* e) {
    if (!recording() || part < 0 || part > 2) return;
    flow.for_parts[part] = e ? translate_root(e) : -1;
    if (part == 0 && flow.for_parts[0] >= 0) add_item(fi_eval, flow.for_parts[0], e->line);
}

void flow_for_begin() {
    if (!recording()) return;
    int c = flow.for_parts[1];
    int step = flow.for_parts[2];
    flow.for_parts[0] = flow.for_parts[1] = flow.for_parts[2] = -1;
    int head = continue_in_new_block();
    flow_open o = open_loop(fo_for);
    o.a = new_block();  // the step
    o.b = new_block();
    o.c = step;
    o.line = cond_line(c);
    int body = new_block();
    if (c >= 0) {
        branch_on(head, c, body, o.b, o.line);
    } else {
        add_edge(head, body);  // no condition: only a break leaves
    }
    if (step >= 0) flow.blocks[size_t(o.a)].items.push_back({fi_eval, step, cond_line(step)});
    add_edge(o.a, head);
    flow.open.push_back(o);
    flow.current = body;
}

void flow_loop_end() {
    if (!recording() || flow.open.empty()) return;
    flow_open o = flow.open.back();
    if (o.kind != fo_loop && o.kind != fo_for) return;
    flow.open.pop_back();
    add_edge(flow.current, o.a);
    flow.current = o.b;
}

void flow_switch_begin() {
    if (!recording()) return;
    int c = take_condition();
    if (c >= 0) add_item(fi_eval, c, cond_line(c));
    flow_open o;
    o.kind = fo_switch;
    o.c = here();
    o.b = new_block();
    o.cond = c;
    o.line = cond_line(c);
    flow.open.push_back(o);
    flow.current = -1;
}

void flow_case(int32_t value) {
    if (!recording()) return;
    flow_open* o = innermost(false);
    if (!o || o->kind != fo_switch) return;
    int b = continue_in_new_block();
    add_edge(o->c, b, fe_case, o->cond, o->line, value);
    o->cases.push_back(value);
}

void flow_default() {
    if (!recording()) return;
    flow_open* o = innermost(false);
    if (!o || o->kind != fo_switch) return;
    int b = continue_in_new_block();
    add_edge(o->c, b, fe_default, o->cond, o->line);
    o->has_default = true;
}

void flow_switch_end() {
    if (!recording() || flow.open.empty() || flow.open.back().kind != fo_switch) return;
    flow_open o = flow.open.back();
    flow.open.pop_back();
    if (!o.has_default) add_edge(o.c, o.b, fe_default, o.cond, o.line);
    add_edge(flow.current, o.b);
    flow.current = o.b;
}

void flow_break() {
    if (!recording()) return;
    if (flow_open* o = innermost(false)) add_edge(flow.current, o->b);
    flow.current = -1;
}

void flow_continue() {
    if (!recording()) return;
    if (flow_open* o = innermost(true)) add_edge(flow.current, o->a);
    flow.current = -1;
}

void flow_return(node* value) {
    if (!recording()) return;
    int x = value ? translate_root(value) : -1;
    add_item(fi_return, x, value ? value->line : 0);
    flow.current = -1;
}

namespace {

// The block a label begins: made at the first goto or the label itself,
// whichever comes first.
int block_of_label(const symbol* label) {
    auto it = flow.label_block.find(label);
    if (it != flow.label_block.end()) return it->second;
    int b = new_block();
    flow.label_block[label] = b;
    return b;
}

}  // namespace

void flow_goto(const symbol* label) {
    if (!recording()) return;
    // A jump into a loop body makes a loop with two ways in: not followed.
    if (flow.loop_labels.count(label)) {
        flow.given_up = true;
        return;
    }
    add_edge(flow.current, block_of_label(label));
    flow.first_goto.emplace(label, int32_t(flow.blocks.size()));
    flow.current = -1;
}

void flow_label(const symbol* label) {
    if (!recording()) return;
    if (flow_open* loop = innermost(true)) {
        // A goto before the loop began jumps into it from outside.
        auto g = flow.first_goto.find(label);
        if (g != flow.first_goto.end() && g->second <= loop->opened) {
            flow.given_up = true;
            return;
        }
        flow.loop_labels.insert(label);
    }
    int b = block_of_label(label);
    add_edge(flow.current, b);
    flow.current = b;
}

}  // namespace pass1
