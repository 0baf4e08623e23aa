// Initializers: what follows `=` in a declaration, read against the
// declared type.
//
// Each level works on a copy of the declared symbol (for an array, typed as
// its element), so that the assignment checks of every element see the
// object as the target of `=`; the copy's flags go back to the symbol when
// the level ends.  Elements of automatic and register objects become
// assignments that run at block entry; those of any other object must be
// constants or addresses and are dropped after the check; an enumerator
// takes the value of its constant.  A string literal fills a char array;
// nested braces open nested levels; an unsized array takes its dimension
// from the count.
//
//   initializer := expression | string | '{' initializer { ',' initializer } [ ',' ] '}'
#include "pass1/decl/initializers.h"

#include "pass1/decl/external_defs.h"
#include "pass1/decl/record_pools.h"
#include "pass1/decl/symbols.h"
#include "pass1/expr/eval_order.h"
#include "pass1/expr/expr_state.h"
#include "pass1/expr/expr_parser.h"
#include "pass1/expr/node.h"
#include "pass1/expr/operand_stack.h"
#include "pass1/expr/operator_checks.h"
#include "pass1/expr/simplify.h"
#include "pass1/preproc/lexer.h"
#include "pass1/preproc/source_input.h"
#include "pass1/report/diagnostics.h"
#include "pass1/report/warning_switches.h"

namespace pass1 {

namespace {

constexpr int32_t unsized_string_limit = 0x7FFF;

bool is_array(const type_desc& t) { return (type_word(t) & tw_deriv) == tw_array; }
bool is_plain_aggregate(const type_desc& t) {
    uint16_t w = type_word(t);
    return w == bt_struct || w == bt_union;
}
bool is_automatic(int code) { return code == kind_auto || code == kind_register; }
// Array of char or unsigned char, qualifiers and distance aside.
bool is_char_element(const type_desc& element) { return (type_word(element) & 0x030E) == bt_char; }

void auto_aggregate_warning() { report(msg::auto_aggregate_initialised); }

// The characters of a string literal and of those directly after it; the
// count of those that fit under the limit, the terminating zero included
// when it fits.
int32_t read_string_elements(int32_t limit) {
    int32_t count = 0;
    get_token();  // the string literal
    for (;;) {
        int c;
        while ((c = literal_char('"')) != -1)
            if (count < limit) count++;
        int next = get_token();
        if (next != tk_string) {
            pushback = int16_t(next);
            break;
        }
    }
    if (count < limit) count++;
    return count;
}

// `target = value` through the checks of `=`.
node* assignment_to(symbol* target, node* value) {
    push_operand(make_leaf(target));
    push_operand(value);
    build_op(op_assign);
    return pop_operand();
}

void append_statement(node* n, node** head, node** tail) {
    if (!head || !tail) {
        eval_check(n);
        node_release(n);
        return;
    }
    if (*tail) (*tail)->next = n;
    else *head = n;
    *tail = n;
}

// One expression element; false when there was no expression.
bool read_expression_element(symbol* s, symbol* w, int code, node** head, node** tail) {
    node* e = parse_expr(expr_initialiser);
    if (!e) return false;
    if (is_automatic(code)) {
        node* n = assignment_to(w, e);
        if (n) {
            simplify(n, 1);
            append_statement(n, head, tail);
        }
        return true;
    }
    if (code == kind_enum_const) {
        simplify(e, 1);
        if (e->op == op_icon || e->op == op_lcon) s->value = int16_t(e->Ntr1.ival);
        else report(msg::illegal_enum_constant, s->name ? s->name : "");
        release_tree(e);
        return true;
    }
    node* n = assignment_to(w, e);
    if (!n) return true;
    simplify(n, 1);
    if (n->op == op_assign) {
        node* value = n->Ntr2.tn;
        n->Ntr2.tn = nullptr;
        init_value_check(value);
        release_tree(n);
    } else {
        init_value_check(n);
    }
    return true;
}

// At a braced level the elements end at '}'.
void close_braced_level() {
    int t = get_token();
    if (t == tk_rbrace) return;
    if (t == tk_semi) {
        int16_t line = token_line;  // peek_char may read on into the next line
        if (peek_char() == '}') {
            get_token();
            report_at(line, msg::unexpected_char, ';');
            return;
        }
        pushback = int16_t(t);
        report_as_at(line, msg_error, msg::missing_brace);
        return;
    }
    report_as(msg_error, msg::missing_brace);
    skip_to_separator(t);
}

}  // namespace

void read_struct_initializer(symbol* r, int code, node** head, node** tail) {
    struct strct* st = r->strct;
    symbol** members = st && st->member_count != 0 ? st->members : nullptr;
    if (!members) report(msg::initialising_undefined_structure);
    bool is_union = base_of(r->type) == bt_union;
    bool braced = peek_token() == tk_lbrace;
    if (braced) get_token();
    symbol** next = members;
    for (;;) {
        if (peek_token() == tk_rbrace) break;
        while (next && *next == gap_marker) next++;
        if (next && *next) {
            read_initializer(*next, 0, code, head, tail, 1);
            next++;
        } else {
            report(msg::too_many_structure_initializers);
            symbol dummy{};
            dummy.kind = uint8_t(code);
            read_initializer(&dummy, 0, code, nullptr, nullptr, 1);
        }
        while (next && *next == gap_marker) next++;
        bool more = next && *next;
        if (peek_token() != tk_comma || is_union || !(more || braced)) break;
        get_token();
    }
    if (braced) close_braced_level();
}

int32_t read_initializer(symbol* s, int unsized_allowed, int code, node** head, node** tail,
                         int nested) {
    expr.initializer_depth++;
    expr.in_initialiser = 1;
    symbol* w = symbol_new();
    copy_symbol(w, s);
    bool array = is_array(s->type);
    if (!array) unsized_allowed = 0;
    int32_t size = type_size(s);
    int32_t element_size = size;
    int32_t max = 1;
    if (array) {
        outermost_removed(w->type);
        w->deriv = s->deriv ? s->deriv + 1 : nullptr;
        if (size == 0 && !unsized_allowed) report(msg::zero_length_row, s->name ? s->name : "");
        element_size = type_size(w);
        if (element_size == 0) {
            report(msg::unknown_object_size);
            max = 0;
        } else {
            max = size / element_size;
        }
    }
    bool braced = false;
    if (peek_token() == tk_lbrace && (array || !is_plain_aggregate(s->type))) {
        get_token();
        braced = true;
    }
    int32_t count = 0;
    int32_t result = 0;
    bool done = false;  // the level ended at once (an error or no expression)
    bool outermost = expr.initializer_depth == 1;
    for (;;) {
        int t = peek_token();
        if (t == tk_rbrace) break;
        if (t == tk_string && array && is_char_element(w->type) && derivation_count(w->type) == 0) {
            if (is_automatic(code)) auto_aggregate_warning();
            // A sized array limits the characters to its dimension; an
            // unsized one takes them all.
            count += read_string_elements(unsized_allowed && max == 0 ? unsized_string_limit : max);
            break;
        }
        if (is_plain_aggregate(w->type) && (t == tk_lbrace || braced || nested)) {
            if (is_automatic(code) && outermost) auto_aggregate_warning();
            read_struct_initializer(w, code, head, tail);
        } else if (is_plain_aggregate(w->type) &&
                   (code == kind_extern || code == kind_external || code == kind_static)) {
            report(msg::brace_required_for_aggregate);
            skip_to_separator(get_token());
            done = true;
            break;
        } else if (is_array(w->type)) {
            if (t != tk_lbrace && !braced && !nested) {
                report(msg::brace_required_for_aggregate);
                skip_to_separator(get_token());
                done = true;
                break;
            }
            if (is_automatic(code) && outermost) auto_aggregate_warning();
            read_initializer(w, 0, code, head, tail, 1);
        } else if (!read_expression_element(s, w, code, head, tail)) {
            result = -1;
            done = true;
            break;
        }
        count++;
        if (peek_token() != tk_comma || !(count < max || braced || unsized_allowed)) break;
        get_token();
    }
    if (!done) {
        if (braced) close_braced_level();
        if (count > max) {
            if (unsized_allowed && max == 0) {
                if (s->deriv) set_cell_dimension(s->deriv, count);
            } else {
                report(msg::too_many_initializers, s->name ? s->name : "");
            }
            max = count;
        }
        result = max * element_size;
    }
    s->flags = w->flags;
    symbol_release(w);
    if (--expr.initializer_depth == 0) expr.in_initialiser = 0;
    return result;
}

}  // namespace pass1
