// Simplify and use-before-definition.
//
// The walk is bottom-up: a node's operands are simplified first, so that a
// two-operand node sees constants where its operands folded and
// bin_fold_node can fold it in turn.  The left operand of `=` is marked
// (flags assigned and transient) before its right side is walked, so
// `i = i + 1` does not report i; the transient flag then keeps the target
// itself from counting as a use.
//
// First operands are walked by recursion up to nesting_limit levels; a
// left-nested chain longer than that (a + b + c ..., p->q->r ..., long
// argument lists) is walked in a loop.  Second operands are always walked
// by recursion: make_node builds no tree whose second operands nest
// deeper than nesting_limit.
#include "pass1/expr/simplify.h"

#include <cmath>

#include "pass1/decl/record_pools.h"
#include "pass1/decl/symbols.h"
#include "pass1/report/diagnostics.h"
#include "pass1/report/nesting_limit.h"
#include "pass1/expr/conversions.h"
#include "pass1/expr/eval_order.h"
#include "pass1/expr/folding.h"
#include "pass1/expr/node.h"
#include "pass1/preproc/if_conditions.h"
#include "pass1/preproc/lexer.h"
#include "pass1/preproc/source_input.h"

namespace pass1 {

namespace {

// The value is 0x44, the call bit 0x40 plus a need of 4, so a call combined with a leaf of need 1
// stays at 68.
constexpr int cost_call = 68;
constexpr int cost_call_bit = 0x40;
constexpr int cost_need_mask = 0x3F;

// Two operands of equal need take one more than either, otherwise the larger need is enough: 1 and
// 1 give 2, while 2 and 1 stay at 2. The cap keeps the need from running into bit 0x40, which
// would look like a call; that bit is carried up from either side.
int combine_costs(int a, int b) {
    int na = a & cost_need_mask, nb = b & cost_need_mask;
    int need = na == nb ? na + 1 : (na > nb ? na : nb);
    if (need > cost_need_mask) need = cost_need_mask;
    return need | ((a | b) & cost_call_bit);
}

bool is_name_leaf(const node* n) { return n->op == op_name || n->op == op_reg_name; }
bool is_int_constant(const node* n) { return n->op == op_icon || n->op == op_lcon; }
bool is_constant(const node* n) { return n && (is_int_constant(n) || n->op == op_fcon); }
// bin_fold_node folds only where an operand is a constant; most binary
// nodes have none and skip it.
bool has_constant(const node* l, const node* r) { return is_constant(l) || is_constant(r); }

// Marks a read of s: the transient flag of an assignment target is used up
// instead.
void mark_read(symbol* s) {
    // The flag covers a single read, so the next read of the same symbol counts as a use.
    if (s->flags & sf_transient) s->flags &= ~sf_transient;
    else s->flags |= sf_used;
}

// Rewrites the leaf in place as op_simple_leaf, with its class taken from the symbol's kind; a
// null symbol or an unlisted kind falls back to leaf_extern.
void simplify_name(node* n, int cost) {
    symbol* s = n->Ntr1.sym;
    int cls = leaf_extern;
    bool keep_symbol = true;
    if (s) {
        switch (s->kind) {
        case kind_auto:
        case kind_register:
            if (!(s->flags & (sf_defined | sf_assigned)))
                report_at(n->line, msg::possibly_used_before_definition, s->name ? s->name : "");
            mark_read(s);
            cls = s->kind == kind_auto ? leaf_auto : leaf_register;
            break;
        case kind_block_static:
            s->flags |= sf_used;
            cls = leaf_block_static;
            break;
        case kind_static:
            mark_read(s);
            cls = n->op == op_string ? leaf_block_static : leaf_file_static;
            break;
        case kind_external:
            mark_read(s);
            cls = leaf_extern;
            break;
        case kind_extern:
        case kind_extern_register:
            if (s->flags & sf_transient) {
                s->flags &= ~sf_transient;
            } else {
                // The first reference records its place in the symbol. The test has to precede the
                // setting of sf_used below, or it would never hold.
                if (!(s->flags & (sf_defined | sf_used | sf_assigned))) {
                    s->line = lexer.token_line;
                    s->file = src.current_file ? src.current_file->text : s->file;
                }
                s->flags |= sf_used;
            }
            cls = leaf_extern;
            break;
        default:
            break;
        }
    }
    // The old operator decides below whether the symbol is released, so it is saved before being
    // overwritten.
    int op = n->op;
    n->op = op_simple_leaf;
    n->sub = uint8_t(cls);
    n->Ntr2.ival = 0;
    // A block static keeps its value in Ntr3 and starts Ntr1 at zero, where fold_displacement can
    // add an offset. The other classes hold the value in Ntr1 and the symbol in Ntr3, which is
    // null for a register.
    if (cls == leaf_block_static) {
        n->Ntr1.ival = 0;
        n->Ntr3.ival = s ? s->value : 0;
    } else {
        n->Ntr1.ival = s ? s->value : 0;
        n->Ntr3.sym = cls == leaf_register ? nullptr : s;
    }
    if ((op == op_string || op == op_released_name) && s) keep_symbol = false;
    if (!keep_symbol) symbol_release(s);
    n->cost = int16_t(cost);
}

// Replaces n's operator and operands by those of `from`, keeping n's type
// and line; `from` is released.
void take_operand(node* n, node* from) {
    n->op = from->op;
    n->sub = from->sub;
    n->Ntr1 = from->Ntr1;
    n->Ntr2 = from->Ntr2;
    n->Ntr3 = from->Ntr3;
    n->cost = from->cost;
    node_release(from);
}

// Casting a double outside the int32_t range is undefined in C++, so a large finite value is first
// reduced modulo 2^32: 3000000000.0 becomes -1294967296. Fractions are dropped toward zero and NaN
// gives 0.
int32_t double_to_int32(double d) {
    if (std::isnan(d)) return 0;
    d = std::trunc(d);
    if (d >= -2147483648.0 && d < 2147483648.0) return int32_t(d);
    double m = std::fmod(d, 4294967296.0);
    // fmod keeps the sign of its dividend, so a negative remainder is shifted up before the
    // unsigned cast: -3000000000.0 becomes 1294967296.
    if (m < 0) m += 4294967296.0;
    return static_cast<int32_t>(static_cast<uint32_t>(m));
}

// Makes n the constant `value` of operator `kind`, keeping n's type and
// taking the operand c's line; c is released.
void become_constant(node* n, node* c, int kind, node_operand value, int cost) {
    n->op = uint8_t(kind);
    n->Ntr1 = value;
    n->Ntr2.tn = nullptr;
    n->Ntr3 = c->Ntr3;
    n->cost = int16_t(cost);
    node_release(c);
}

// A unary operator or a conversion over an integer constant where either
// side is a long long: computed in 64 bits with wrap-around.
[[gnu::noinline, gnu::cold]] int fold_long_long_unary(node* n, node* c, int cost) {
    int op = n->op;
    int64_t v = retyped_value(c->type, n->type, c->Ntr1.ival);
    int kind = op_lcon;
    if (op == op_not) {
        kind = op_icon;
        v = c->Ntr1.ival == 0;
    } else if (op == op_neg) {
        v = negated_value(v);
    } else if (op == op_compl) {
        v = ~v;
    } else if (!(op >= op_conv_first && op <= op_conv_last)) {
        return 0;
    } else if (is_floating_class(type_class(n->type))) {
        int64_t w = long_long_value(c->type, c->Ntr1.ival);
        double d = is_unsigned(c->type) ? double(uint64_t(w)) : double(w);
        node_operand value;
        value.fval = d;
        become_constant(n, c, op_fcon, value, cost);
        return 1;
    } else if (!is_long_long(n->type)) {
        kind = type_class(n->type) == tc_long ? op_lcon : op_icon;
    }
    node_operand value;
    value.ival = v;
    become_constant(n, c, kind, value, cost);
    return 1;
}

// Unary operators and conversions over a constant.  0 when not folded.
int fold_unary_constant(node* n, node* c, int cost) {
    int op = n->op;
    if (op == op_address || op == op_indirect) return 0;
    bool is_float = c->op == op_fcon;
    if (!is_float && (is_long_long(n->type) || is_long_long(c->type))) [[unlikely]]
        return fold_long_long_unary(n, c, cost);
    int32_t iv = is_float ? 0 : c->Ntr1.ival;
    double dv = is_float ? c->Ntr1.fval : double(iv);
    int kind = c->op;
    node_operand value = c->Ntr1;
    if (op == 122 || op == 128 || op == 134) {
        kind = op_lcon;
    } else if ((op >= 123 && op <= 125) || (op >= 129 && op <= 131) || (op >= 135 && op <= 137) ||
               (op >= 141 && op <= 143)) {
        kind = op_fcon;
        value.fval = dv;
    } else if (op == 132 || op == 138) {
        kind = op_icon;
    } else if ((op >= 144 && op <= 146) || (op >= 150 && op <= 152) || (op >= 156 && op <= 158)) {
        kind = op_icon;
        value.ival = is_float ? double_to_int32(dv) : iv;
    } else if (op == 147 || op == 153 || op == 159) {
        kind = op_lcon;
        value.ival = is_float ? double_to_int32(dv) : iv;
    } else if (op == op_not) {
        kind = op_icon;
        value.ival = is_float ? dv == 0.0 : iv == 0;
    } else if (op == op_neg) {
        if (is_float) value.fval = -dv;
        else value.ival = static_cast<int32_t>(0u - static_cast<uint32_t>(iv));
    } else if (op == op_compl) {
        kind = op_icon;
        value.ival = ~(is_float ? double_to_int32(dv) : iv);
    }
    // A condition computes as the target does: a conversion from or to
    // char, short or int keeps what that type holds.
    if (if_eval.if_mode && op >= op_conv_first && op <= op_conv_last && kind != op_fcon)
        value.ival = value_in_type(n->type, is_float ? value.ival : value_in_type(c->type, value.ival));
    become_constant(n, c, kind, value, cost);
    return 1;
}

// & over * and * over &, and & or * over a simplified leaf.
int fold_address(node* n, node* operand, int cost) {
    if ((n->op == op_address && operand->op == op_indirect) ||
        (n->op == op_indirect && operand->op == op_address)) {
        node* inner = operand->Ntr1.tn;
        node_release(operand);
        if (!inner) return 0;
        take_operand(n, inner);
        // A leaf takes the cost of the position it now stands in, while a larger operand keeps the
        // cost that take_operand copied.
        if (op_attr[n->op] & oa_leaf) n->cost = int16_t(cost);
        return 1;
    }
    if (operand->op != op_simple_leaf) return 0;
    // The operators only step the mode. For *(p + 4), the sum is mode_displaced with 4 in Ntr2; *
    // makes it mode_indirect and keeps the 4, and a further & returns it to mode_displaced, or to
    // mode_value if the displacement is 0. Pairs with no matching mode, such as * over
    // mode_indirect, return 0 and stay a unary node.
    int mode = operand->sub & leaf_mode_mask;
    int new_mode;
    if (n->op == op_address) {
        if (mode == mode_value) new_mode = mode_address;
        else if (mode == mode_indirect) new_mode = operand->Ntr2.ival == 0 ? mode_value : mode_displaced;
        else return 0;
    } else if (n->op == op_indirect) {
        if (mode == mode_value || mode == mode_displaced) new_mode = mode_indirect;
        else if (mode == mode_address) new_mode = mode_value;
        else return 0;
    } else {
        return 0;
    }
    take_operand(n, operand);
    n->sub = uint8_t((n->sub & leaf_class_mask) | new_mode);
    n->cost = int16_t(cost);
    return 1;
}

bool int_or_pointer(const node* n) {
    int c = type_class(n->type);
    return c == tc_int || c == tc_pointer;
}

// p + 4, p - 2, &x + 2: the constant moves into the leaf.
int fold_displacement(node* n, int cost) {
    node* l = n->Ntr1.tn;
    node* r = n->Ntr2.tn;
    // Addition commutes and subtraction does not, so only + moves its constant to the right. The
    // swap stays in the tree even when the fold is refused; combine_costs gives the same result
    // either way.
    if (n->op == op_add && l && is_int_constant(l)) {
        n->Ntr1.tn = r;
        n->Ntr2.tn = l;
        std::swap(l, r);
    }
    if (!l || !r || r->op != op_icon || l->op != op_simple_leaf || !int_or_pointer(n)) return 0;
    // If l is mode_indirect the fold is refused after this point, and r stays in the tree with the
    // new type.
    if (int_or_pointer(l)) set_type_word(r->type, bt_int);
    // Unsigned arithmetic wraps: p - 2 adds 0xFFFFFFFE, stored as -2, and a later + 6 makes it 4.
    uint32_t add = static_cast<uint32_t>(r->Ntr1.ival);
    if (n->op == op_sub) add = 0u - add;
    int mode = l->sub & leaf_mode_mask;
    if (mode == mode_value && int_or_pointer(l)) {
        l->sub = uint8_t((l->sub & leaf_class_mask) | mode_displaced);
        l->Ntr2.ival = static_cast<int32_t>(add);
    } else if (mode == mode_displaced) {
        l->Ntr2.ival = static_cast<int32_t>(static_cast<uint32_t>(l->Ntr2.ival) + add);
    } else if (mode == mode_address) {
        // An address absorbs the constant into its own offset and keeps its mode, so * over &x + 2
        // still becomes a plain mode_value leaf.
        l->Ntr1.ival = static_cast<int32_t>(static_cast<uint32_t>(l->Ntr1.ival) + add);
    } else {
        return 0;
    }
    node_release(r);
    take_operand(n, l);
    n->cost = int16_t(cost);
    return 1;
}

// c ? a : b whose three operands folded to integer constants: the parser
// folds only those that were constants from the start.
int fold_conditional(node* n, int cost) {
    node* cond = n->Ntr1.tn;
    node* pair = n->Ntr2.tn;
    if (!cond || !pair || pair->op != op_colon || !is_int_constant(cond)) return 0;
    node* yes = pair->Ntr1.tn;
    node* no = pair->Ntr2.tn;
    if (!yes || !no || !is_int_constant(yes) || !is_int_constant(no)) return 0;
    // The operands are copied before the nodes are released; 1 ? 5 : 7 leaves n as op_icon 5 with
    // its own type.
    node* chosen = cond->Ntr1.ival ? yes : no;
    n->op = op_icon;
    n->Ntr1 = chosen->Ntr1;
    n->Ntr2.tn = nullptr;
    n->Ntr3 = chosen->Ntr3;
    n->cost = int16_t(cost);
    node_release(cond);
    node_release(yes);
    node_release(no);
    node_release(pair);
    return 1;
}

// The right operand, walked as never evaluated where the left one
// decides: 0 && x, 1 || x, and the alternative that c ? a : b with a
// constant c does not choose.
void simplify_second(node* n, node* l) {
    node* r = n->Ntr2.tn;
    bool constant = is_int_constant(l);
    // The two sides are walked separately here so that just one is marked. For 0 ? a : b the depth
    // is raised around a and restored before b. Being a counter, it keeps an enclosing unevaluated
    // operand in force.
    if (n->op == op_question && constant && r->op == op_colon) {
        bool yes = l->Ntr1.ival != 0;
        if (!yes) expr.unevaluated_depth++;
        simplify(r->Ntr1.tn, 1);
        if (!yes) expr.unevaluated_depth--;
        if (yes) expr.unevaluated_depth++;
        simplify(r->Ntr2.tn, 0);
        if (yes) expr.unevaluated_depth--;
        // r itself did not pass through simplify, so its folding and cost are handled here.
        if (!bin_fold_node(r, r->Ntr1.tn, r->Ntr2.tn, 0) && r->Ntr1.tn && r->Ntr2.tn)
            r->cost = int16_t(combine_costs(r->Ntr1.tn->cost, r->Ntr2.tn->cost));
        return;
    }
    bool skipped = constant && ((n->op == op_andand && l->Ntr1.ival == 0) ||
                                (n->op == op_oror && l->Ntr1.ival != 0));
    if (skipped) expr.unevaluated_depth++;
    simplify(r, 0);
    if (skipped) expr.unevaluated_depth--;
}

// What a two-operand node does before its first operand is walked: the
// target of `=` is marked assigned and transient.
[[gnu::always_inline]] inline void enter_binary(node* n) {
    node* l = n->Ntr1.tn;
    if (!l) diag_internal("left == NULL");
    if (n->op == op_assign && is_name_leaf(l)) {
        symbol* s = l->Ntr1.sym;
        if (!s) diag_internal("left->Ntr1.tn == NULL");
        int k = s->kind;
        if (k == kind_auto || k == kind_register || k == kind_extern || k == kind_external ||
            k == kind_static)
            s->flags |= sf_transient | sf_assigned;
    }
}

// The rest of a two-operand node once its first operand is walked.
int leave_binary(node* n, int cost) {
    node* l = n->Ntr1.tn;
    bool second = n->Ntr2.tn && n->op != op_bit_extract;
    if (second) simplify_second(n, l);
    if (n->op == op_question && fold_conditional(n, cost)) return 1;
    if (n->op != op_call && n->op != op_bit_extract && has_constant(n->Ntr1.tn, n->Ntr2.tn) &&
        bin_fold_node(n, n->Ntr1.tn, n->Ntr2.tn, cost))
        return 1;
    if ((n->op == op_add || n->op == op_sub) && fold_displacement(n, cost)) return 1;
    if (n->op == op_call) n->cost = cost_call;
    else if (!second) n->cost = n->Ntr1.tn ? n->Ntr1.tn->cost : int16_t(cost);
    else n->cost = int16_t(combine_costs(n->Ntr1.tn->cost, n->Ntr2.tn->cost));
    return 0;
}

// Turning op_lcon into op_icon lets fold_displacement accept the constant. The result is 0 even
// though the leaf was rewritten.
[[gnu::noinline]] int simplify_leaf(node* n, int cost) {
    if (n->op == op_name || n->op == op_string || n->op == op_released_name || n->op == op_reg_name)
        simplify_name(n, cost);
    else if (n->op == op_lcon)
        n->op = op_icon;
    n->cost = int16_t(cost);
    return 0;
}

// What a one-operand node does before its operand is walked: taking the
// address of a variable counts as its assignment and use.
[[gnu::always_inline]] inline void enter_unary(node* n) {
    node* operand = n->Ntr1.tn;
    if (n->op != op_address) return;
    symbol* s = nullptr;
    if (is_name_leaf(operand)) s = operand->Ntr1.sym;
    else if (operand->op == op_simple_leaf) {
        int cls = operand->sub & leaf_class_mask;
        if (cls == leaf_auto || cls == leaf_register) s = operand->Ntr3.sym;
    }
    if (s && (s->kind == kind_auto || s->kind == kind_register))
        s->flags |= sf_transient | sf_assigned | sf_used;
}

// The rest of a one-operand node once its operand is walked.
int leave_unary(node* n, int cost) {
    node* operand = n->Ntr1.tn;
    if (operand->op == op_icon || operand->op == op_fcon || operand->op == op_lcon) {
        if (fold_unary_constant(n, operand, cost)) return 1;
    }
    if (fold_address(n, operand, cost)) return 1;
    n->cost = operand->cost ? operand->cost : 1;
    return 0;
}

// A two-operand or one-operand node, its first operand walked here by
// recursion (nearly every tree) or already, by the loop of simplify_chain.
[[gnu::noinline]] int simplify_binary(node* n, int cost, bool first_walked = false) {
    if (!first_walked) {
        enter_binary(n);
        expr.walk_depth++;
        simplify(n->Ntr1.tn, 1);
        expr.walk_depth--;
    }
    return leave_binary(n, cost);
}

[[gnu::noinline]] int simplify_unary(node* n, int cost, bool first_walked = false) {
    if (!first_walked) {
        if (!n->Ntr1.tn) {
            n->cost = int16_t(cost);
            return 0;
        }
        enter_unary(n);
        expr.walk_depth++;
        simplify(n->Ntr1.tn, 1);
        expr.walk_depth--;
    }
    return leave_unary(n, cost);
}

int attr_of(const node* n) { return n->op < op_attr_count ? op_attr[n->op] : 0; }

bool walks_down(const node* n) {
    if (!n || n->op == op_type_name) return false;
    int attr = attr_of(n);
    if (attr & oa_leaf) return false;
    return (attr & oa_binary) || n->Ntr1.tn;
}

// A left-nested chain (a + b + c ... of any length) met past the depth
// the walk recurses to: down the chain of first operands in a loop, noting
// each node, and back up finishing them.  Only second operands are walked
// by recursion, and they are no deeper than the parser allows.
[[gnu::noinline]] int simplify_chain(node* n, int cost) {
    walk_spine chain;
    node* bottom = n;
    do {
        if (attr_of(bottom) & oa_binary) enter_binary(bottom);
        else enter_unary(bottom);
        chain.push(bottom);
        bottom = bottom->Ntr1.tn;
    } while (walks_down(bottom));
    int folded = 0;
    if (bottom && bottom->op != op_type_name) {
        if (attr_of(bottom) & oa_leaf) simplify_leaf(bottom, 1);
        else bottom->cost = 1;  // a one-operand node without its operand
    }
    while (!chain.empty()) {
        node* m = chain.pop();
        int c = chain.empty() ? cost : 1;
        folded = (attr_of(m) & oa_binary) ? simplify_binary(m, c, true) : simplify_unary(m, c, true);
    }
    return folded;
}

}  // namespace

// simplify only dispatches, so that it needs no stack frame of its own:
// each kind of node is handled by a function that saves only what it uses.
node* make_register_leaf(const type_desc& type, deriv_cell* deriv, struct strct* st) {
    node* leaf = node_new();
    leaf->op = op_simple_leaf;
    // mode_value is 0, so the class alone also selects that mode.
    leaf->sub = leaf_register;
    leaf->type = type;
    leaf->deriv = deriv;
    leaf->strct = st;
    return leaf;
}

// simplify only dispatches, so that it needs no stack frame of its own:
// each kind of node is handled by a function that saves only what it uses.
// A first operand is walked with cost 1, a second with 0.
int simplify(node* n, int cost) {
    if (!n || n->op == op_type_name) return 0;
    int attr = n->op < op_attr_count ? op_attr[n->op] : 0;
    if (attr & oa_leaf) return simplify_leaf(n, cost);
    if (expr.walk_depth >= nesting_limit && walks_down(n)) return simplify_chain(n, cost);
    if (attr & oa_binary) return simplify_binary(n, cost);
    return simplify_unary(n, cost);
}

namespace {

// A value a static object can be initialised with: a constant, a string,
// an address constant, or a conditional whose condition is a constant and
// whose alternatives are such values (`1 ? "x" : "y"`).
bool constant_initializer(const node* n, int depth) {
    if (!n || depth > 64) return false;
    if (n->op == op_question) {
        const node* cond = n->Ntr1.tn;
        const node* pair = n->Ntr2.tn;
        return cond && (cond->op == op_icon || cond->op == op_lcon) && pair &&
               pair->op == op_colon && constant_initializer(pair->Ntr1.tn, depth + 1) &&
               constant_initializer(pair->Ntr2.tn, depth + 1);
    }
    return n->op == op_icon || n->op == op_string || n->op == op_fcon || n->op == op_lcon ||
           (n->op == op_simple_leaf && (n->sub & leaf_mode_mask) != mode_value);
}

}  // namespace

void init_value_check(node* n) {
    if (!n) return;
    if (!constant_initializer(n, 0)) report(msg::illegal_initialisation);
    eval_check(n);
    node_release(n);
}

}  // namespace pass1
