// The expression parser.
//
// A shift-reduce parser over two stacks: pending operators with the
// precedence each was pushed under, and operands (the shared operand stack).
// Each token is read as an operand (a leaf), or as an operator whose unary
// or binary reading depends on whether an operand came just before.  An
// incoming operator first reduces every pending one that binds at least as
// tightly (more tightly for right-associative ones); a reduced operator goes
// to build_op.  Brackets are pushed under a low precedence so that nothing
// reduces them but their closing token.
//
// Syntax errors substitute what was most likely meant (a 0 for a missing
// operand, a + between two operands) or abandon the expression: the tokens
// are skipped to the next ';', '{' or '}' and the result is null.
//
//   expression := operand { binary-operator operand }
//   operand    := { prefix-operator | '(' type-name ')' } primary { postfix }
//   primary    := constant | string { string } | name | '(' expression ')'
//               | 'sizeof' operand | 'sizeof' '(' type-name ')'
//   postfix    := '[' expression ']' | '(' [ arguments ] ')' | '.' name
//               | '->' name | '++' | '--'
#include "pass1/expr/expr_parser.h"


#include <algorithm>
#include <vector>

#include "common/pools.h"

#include "pass1/decl/external_defs.h"
#include "pass1/decl/function_def.h"
#include "pass1/decl/initializers.h"
#include "pass1/decl/record_pools.h"
#include "pass1/decl/type_names.h"
#include "pass1/decl/symbols.h"
#include "pass1/report/dialect.h"
#include "pass1/report/diagnostics.h"
#include "pass1/report/nesting_limit.h"
#include "pass1/expr/eval_order.h"
#include "pass1/expr/folding.h"
#include "pass1/expr/node.h"
#include "pass1/expr/object_checks.h"
#include "pass1/expr/operand_stack.h"
#include "pass1/expr/operator_checks.h"
#include "pass1/expr/simplify.h"
#include "pass1/preproc/if_conditions.h"
#include "pass1/preproc/lexer.h"
#include "pass1/preproc/preprocessed_output.h"

namespace pass1 {

namespace {

constexpr int marker_end = 200;          // bottom of the operator stack
constexpr int marker_keyword_end = 201;  // a statement keyword ended the expression
constexpr int marker_precedence = 6;
constexpr int own_slots = 32;            // the marker and 31 pending operators
constexpr int bracket_precedence = 4;    // '[', '(', '?' and calls are pushed under it
constexpr int postfix_precedence = 37;
constexpr int sizeof_type_precedence = 100;
constexpr int max_string_bytes = 65520;

// The pending operators live in the parser's own arrays while they fit
// (nearly every expression) and move to `spill` when they do not.
struct parser {
    int mode;
    int* ops = own_ops;
    int* precs = own_precs;
    int room = own_slots;
    int top = 0;  // index of the top operator
    bool last_operand = false;
    bool parenthesised = false;
    bool pushed_any = false;
    bool after_member = false;  // the previous token was '.' or '->'
    int own_ops[own_slots];
    int own_precs[own_slots];
    std::vector<int> spill;  // ops, then precs, when the own arrays are full
};

// What the classification of one token decided.
enum step {
    step_next,        // a leaf was pushed or the token dropped: read on
    step_operator,    // *code holds an operator for shift-reduce
    step_insert_plus, // two operands in a row: a '+' goes between them
    step_abandon,
};

int precedence_of(int code) { return op_precedence(code); }
bool right_associative(int code) {
    return code >= 0 && code < op_attr_count && (op_attr[code] & oa_right_assoc);
}
bool in_logical_range(int p) { return p >= 13 && p <= 17; }

void abandon_from(int token) { skip_to_separator(token); }

// The text of the literal being read, kept past its first
// max_string_bytes.  One buffer serves every literal: most code has them by
// the thousand.
char literal_text[max_string_bytes + 1];

node* read_string(int serial) {
    int size = 0;
    for (;;) {
        int c;
        while ((c = literal_char('"')) != -1)
            if (size < max_string_bytes) literal_text[size++] = char(c);
        int next = get_token();
        if (next != tk_string) {
            lexer.pushback = int16_t(next);
            break;
        }
    }
    literal_text[size] = 0;
    symbol* s = symbol_new();
    s->kind = kind_static;
    s->value = int16_t(serial);
    s->name = string_save(literal_text);  // the literal's text
    deriv_cell* length = deriv_list_new(1);
    set_cell_dimension(length, int32_t(size) + 1);
    type_desc t{};
    set_type_word(t, 0x0202);
    return make_node(op_string, t, length, nullptr, reinterpret_cast<node*>(s), nullptr);
}

// An identifier that is an operand.
node* name_leaf(parser& p, symbol* s, bool member_name) {
    if (s->kind == kind_enum_const) {
        s->flags |= sf_used | sf_defined;
        node* c = make_icon(int32_t(s->value), bt_int);
        c->strct = s->owner;
        c->Ntr3.text = s->name;
        return c;
    }
    if (s->kind == kind_none && type_word(s->type) == 0 && !member_name) {
        if (peek_char() == '(') {
            s->kind = kind_extern;
            set_type_word(s->type, tw_function);
            s->deriv = deriv_list_new(1);
        } else {
            report(msg::undefined_name, s->name ? s->name : "");
            s->kind = p.mode == expr_statement && fdef.current_function ? kind_static : kind_extern;
        }
    }
    return make_leaf(s);
}

// Pushes a leaf.  Returns step_next normally, step_insert_plus when a '+'
// is to be processed in front of it (two operands in a row in a
// statement), step_abandon after "expression syntax".
step push_leaf(parser& p, node* leaf) {
    push_operand(leaf);
    p.pushed_any = true;
    if (!p.last_operand) {
        p.last_operand = true;
        return step_next;
    }
    if (p.mode == expr_statement) {
        report(msg::missing_operator);
        return step_insert_plus;
    }
    report(msg::expression_syntax);
    return step_abandon;
}

// Doubles the room for pending operators, up to the marker and
// nesting_limit of them.
void grow_operators(parser& p) {
    if (p.room > nesting_limit) expression_too_complex();
    int room = p.room * 2 > nesting_limit + 1 ? nesting_limit + 1 : p.room * 2;
    std::vector<int> more(size_t(room) * 2);
    std::copy(p.ops, p.ops + p.room, more.begin());
    std::copy(p.precs, p.precs + p.room, more.begin() + room);
    p.spill.swap(more);
    p.ops = p.spill.data();
    p.precs = p.spill.data() + room;
    p.room = room;
}

void push_operator(parser& p, int code, int prec) {
    if (p.top + 1 >= p.room) grow_operators(p);
    p.top++;
    p.ops[p.top] = code;
    p.precs[p.top] = prec;
}

// The incoming token closes a bracket: 1 when it was the expected one.
bool closes(int token, int expected) { return token == expected; }

enum reduce_result { reduced, reduced_read_next, finished };

// Reduces the top operator for the incoming code (raw token `token`).
[[gnu::always_inline]] inline reduce_result reduce(parser& p, int code, int prec, int token,
                                                  node** result) {
    int m = p.ops[p.top];
    int t = p.precs[p.top];
    p.top--;
    switch (m) {
    case op_subscript:
        if (!closes(token, tk_rbracket)) report(msg::missing_bracket);
        if ((warn_on(sw_bnd) || warn_on(sw_chx)) && operand_count() >= 2)
            subscript_checks(expr.operand_stack[expr.operand_sp - 2], expr.operand_stack[expr.operand_sp - 1],
                             p.ops[p.top] == op_address);
        build_op(op_subscript);
        p.parenthesised = false;
        p.last_operand = true;
        return reduced_read_next;
    case tk_lparen:
        if (!closes(token, tk_rparen)) report(msg::missing_paren);
        p.parenthesised = true;
        // The conditions and precedence checks count parentheses; unless
        // one of them is on nothing reads the count.
        if ((warn_on(sw_asc) || warn_on(sw_prc)) && operand_count() > 0) {
            node* group = expr.operand_stack[expr.operand_sp - 1];
            if (group && group->parens < 2) group->parens++;
        }
        p.last_operand = true;  // the group is an operand
        return reduced_read_next;
    case op_call:
        if (!closes(token, tk_rparen)) report(msg::missing_paren_in_call);
        build_op(op_call);
        p.parenthesised = false;
        p.last_operand = true;
        return reduced_read_next;
    case marker_end:
        lexer.pushback = int16_t(token);
        *result = pop_operand();
        return finished;
    case marker_keyword_end:
        *result = pop_operand();
        return finished;
    default:
        break;
    }
    if (m == op_call_no_args) {
        push_operand(nullptr);
        m = op_call;
    } else if (m == op_arg) {
        if (p.ops[p.top] != op_call) m = op_comma;
    } else if (m >= op_pre_inc && m <= op_post_dec) {
        push_operand(make_icon(1, bt_int));
    }
    bool warn = (m != code && in_logical_range(prec) && in_logical_range(t) && !p.parenthesised) ||
                (p.ops[p.top] != m && in_logical_range(p.precs[p.top]) && in_logical_range(t));
    if (warn) report(msg::ambiguous_operators);
    build_op(m);
    p.parenthesised = false;
    return reduced;
}

// Shift or reduce for an incoming operator code.  Returns finished with the
// tree, reduced_read_next when the token was consumed by a bracket, or
// reduced when the code was pushed.
// A prefix operator waits for its operand: nothing pending can be reduced
// before it, not even the member operators, which bind more tightly
// (s.-1 would otherwise lose the '.').
bool is_prefix(int code) {
    switch (code) {
    case op_neg: case op_indirect: case op_address: case op_not: case op_compl:
    case op_sizeof: case op_pre_inc: case op_pre_dec: case op_cast:
        return true;
    default:
        return false;
    }
}

// The index of the '?' that a ':' arriving now belongs to, or 0 when a
// bracket or the bottom comes first.  A '?' still under the bracket
// precedence has not met its ':' yet.
int waiting_question(const parser& p) {
    for (int i = p.top; i > 0; i--) {
        int op = p.ops[i];
        if (op == op_question && p.precs[i] == bracket_precedence) return i;
        if (op == tk_lparen || op == op_subscript || op == op_call) return 0;
    }
    return 0;
}

// A ':' whose '?' waits under other operators: the middle operand of ?:
// is a whole expression (a ? b, c : d, a ? x = 1 : 2, a ? b ? 1 : 2 : 3),
// so everything above the '?' reduces before the ':' is pushed.
[[gnu::noinline]] reduce_result shift_colon(parser& p, int question, int token, node** result) {
    int prec = precedence_of(op_colon);
    while (p.top > question) {
        reduce_result r = reduce(p, op_colon, prec, token, result);
        if (r != reduced) return r;
    }
    p.precs[p.top] = prec;  // from now on the '?' waits for its third operand
    push_operator(p, op_colon, prec);
    return reduced;
}

reduce_result shift_reduce(parser& p, int code, int token, node** result) {
    int prec = precedence_of(code);
    bool prefix = is_prefix(code);
    if (code == op_colon) {
        // With no '?' waiting, the ':' ends the expression (a case or label
        // colon).
        if (int q = waiting_question(p); q > 0) return shift_colon(p, q, token, result);
        prec = 0;
    }
    for (;;) {
        while (!prefix) {
            if (!(p.precs[p.top] > prec || (p.precs[p.top] == prec && !right_associative(code))))
                break;
            reduce_result r = reduce(p, code, prec, token, result);
            if (r != reduced) return r;
        }
        // In an initializer a ',' ends the expression, except inside
        // brackets and in the middle operand of ?:.
        if (code == tk_comma && p.mode != expr_statement && p.ops[p.top] != tk_lparen &&
            p.ops[p.top] != op_call && p.ops[p.top] != op_question && prec != 0) {
            prec = 0;
            continue;
        }
        int stacked = prec;
        if (code == op_subscript || code == tk_lparen || code == op_question || code == op_call)
            stacked = bracket_precedence;
        else if (code == op_post_inc || code == op_post_dec)
            stacked = postfix_precedence;
        push_operator(p, code, stacked);
        return reduced;
    }
}

bool is_type_keyword(int code) {
    return (code >= 0 && code <= 14) || code == kw_const || code == kw_volatile || code == kw_signed ||
           code == kw_bool;
}

// After '(' with no operand: a type name for a cast or for sizeof.
step read_cast_or_sizeof_type(parser& p, int token, int* code) {
    if (p.ops[p.top] != tk_lparen || p.last_operand) {
        report(msg::expression_syntax);
        abandon_from(token);
        return step_abandon;
    }
    lexer.pushback = int16_t(token);
    if (if_eval.if_mode) note_sizeof_or_cast();
    // A type name may read an array bound with parse_expr again: type
    // names inside expressions nest no deeper than expressions do.
    if (expr.type_name_depth >= nesting_limit) expression_too_complex();
    expr.type_name_depth++;
    node* type_name = read_type_name();
    expr.type_name_depth--;
    push_operand(type_name);
    p.pushed_any = true;
    int close = get_token();
    if (close != tk_rparen) {
        report(msg::missing_paren);
        lexer.pushback = int16_t(close);
    }
    p.top--;  // the '('
    if (c99_readable() && peek_token() == tk_lbrace && accept_c99("a compound literal")) {
        push_operand(compound_literal(pop_operand()));
        p.last_operand = true;
        return step_next;
    }
    if (p.ops[p.top] == op_sizeof) {
        p.last_operand = true;
        p.precs[p.top] = sizeof_type_precedence;
        return step_next;
    }
    *code = op_cast;
    p.last_operand = false;
    return step_operator;
}

// Reads one token and decides what it is: a leaf (pushed here), an
// operator (its code in *code, the raw token in *token), or an abandon.
// A long long constant under -A99 (unsigned with a U).
[[gnu::cold]] node* long_long_leaf(int64_t value) {
    node* n = make_icon(value, lexer.token_unsigned ? bt_ulong : bt_long);
    if (!n) return nullptr;
    set_long_long(n->type, true);
    return n;
}

step classify(parser& p, int* token, int* code) {
    int tok = get_token();
    *token = tok;
    if (p.after_member) {
        p.after_member = false;
        // Only an identifier uses up the member name space request.
        if (tok != tk_ident) lexer.name_space_request = 0;
        else if (lexer.current_symbol) return push_leaf(p, name_leaf(p, lexer.current_symbol, true));
    }
    switch (tok) {
    case tk_int:
        return push_leaf(p, make_icon(lexer.token_value, lexer.token_unsigned ? bt_unsigned : bt_int));
    case tk_long:
        if (settings.c99_input) [[unlikely]] {
            int64_t value;
            if (long_long_constant(&value)) return push_leaf(p, long_long_leaf(value));
        }
        return push_leaf(p, make_icon(lexer.token_value, lexer.token_unsigned ? bt_ulong : bt_long));
    case tk_float:
        if (if_eval.if_mode) {
            diag_error_text("float values not allowed");
            abandon_from(tok);
            return step_abandon;
        }
        return push_leaf(p, make_fcon(lexer.float_value, bt_double));
    case tk_string: {
        if (if_eval.if_mode) {
            diag_error_text("string constants not allowed");
            abandon_from(tok);
            return step_abandon;
        }
        int serial = lexer.token_value;
        return push_leaf(p, read_string(serial));
    }
    case tk_ident: {
        symbol* s = lexer.current_symbol;
        if (!s) return push_leaf(p, make_icon(0, bt_int));
        if (s->kind == kind_typedef) return read_cast_or_sizeof_type(p, tok, code);
        return push_leaf(p, name_leaf(p, s, false));
    }
    case tk_keyword: {
        int kw = lexer.token_value;
        if (kw == kw_ellipsis) return push_leaf(p, make_leaf(&expr.ellipsis));
        if (is_type_keyword(kw)) return read_cast_or_sizeof_type(p, tok, code);
        if (!p.pushed_any) {
            report(msg::missing_semicolon);
            abandon_from(tok);
            return step_abandon;
        }
        lexer.pushback = int16_t(tok);
        p.ops[0] = marker_keyword_end;
        *code = tk_semi;
        break;
    }
    case tk_lparen:
        if (p.last_operand) {
            // In a condition a name before '(' was an undefined macro
            // turned into 0: there are no calls.
            if (if_eval.if_mode) {
                report(msg::missing_operator);
                abandon_from(tok);
                return step_abandon;
            }
            int next = get_token();
            if (next == tk_rparen) {
                *code = op_call_no_args;
                return step_operator;
            }
            lexer.pushback = int16_t(next);
            *code = op_call;
            p.last_operand = false;
            return step_operator;
        }
        *code = tk_lparen;
        return step_operator;
    case tk_rparen:
    case tk_rbracket:
        if (!p.last_operand) {
            report(msg::unexpected_char, tok == tk_rparen ? ')' : ']');
            return step_next;
        }
        *code = tok;
        break;
    case tk_inc:
    case tk_dec:
        *code = p.last_operand ? tok + 2 : tok;  // postfix after an operand
        return step_operator;
    case tk_plus:
        if (!p.last_operand) return step_next;  // unary plus
        p.last_operand = false;
        *code = op_add;
        return step_operator;
    case tk_minus:
        *code = p.last_operand ? op_sub : op_neg;
        p.last_operand = false;
        return step_operator;
    case tk_star:
    case tk_amp:
        if (p.last_operand) *code = tok;
        else *code = tok == tk_star ? op_indirect : op_address;
        p.last_operand = false;
        return step_operator;
    case tk_assign:
        if (!p.last_operand && p.ops[p.top] >= op_add && p.ops[p.top] <= op_xor) {
            *code = p.ops[p.top] + 30;
            p.top--;
            return step_operator;
        }
        *code = tok;
        break;
    case tk_not:
    case tk_tilde:
        if (p.last_operand) {
            report(msg::not_a_binary_operator, tok == tk_not ? '!' : '~');
            *code = op_add;
            p.last_operand = false;
            return step_operator;
        }
        *code = tok;
        return step_operator;
    case tk_sizeof:
        if (p.last_operand) {
            report(msg::misuse_of_sizeof);
            abandon_from(tok);
            return step_abandon;
        }
        if (if_eval.if_mode) note_sizeof_or_cast();
        *code = op_sizeof;
        return step_operator;
    case tk_dot:
    case tk_arrow:
        lexer.name_space_request = ns_member;
        p.after_member = true;
        *code = tok;
        break;
    case tk_lbracket: case tk_colon: case tk_comma: case tk_semi: case tk_lbrace:
    case tk_rbrace: case tk_eof: case tk_question:
    case tk_slash: case tk_percent: case tk_shr: case tk_shl: case tk_bar: case tk_caret:
    case tk_andand: case tk_oror: case tk_eq: case tk_ne: case tk_le: case tk_lt: case tk_ge:
    case tk_gt: case tk_plus_assign: case tk_minus_assign: case tk_star_assign:
    case tk_slash_assign: case tk_percent_assign: case tk_amp_assign: case tk_bar_assign:
    case tk_caret_assign:
        *code = tok;
        break;
    default:
        // Any other token ends the expression like ';' and is left for the
        // caller.
        *code = tk_semi;
        break;
    }
    if (!p.last_operand) {
        report(msg::missing_operand);
        push_operand(make_icon(0, bt_int));
        p.pushed_any = true;
    }
    // A closing bracket ends an operand; every other operator wants one.
    p.last_operand = *code == tk_rparen || *code == tk_rbracket;
    return step_operator;
}

node* run_parser(parser& p) {
    node* result = nullptr;
    for (;;) {
        int token = 0, code = 0;
        step s = classify(p, &token, &code);
        if (s == step_abandon) return nullptr;
        if (s == step_next) continue;
        if (s == step_insert_plus) {
            // The pending operators reduce before the '+' as they would
            // before a real one; then the second operand goes back.
            node* leaf = pop_operand();
            if (shift_reduce(p, op_add, tk_plus, &result) == finished) return result;
            push_operand(leaf);
            p.last_operand = true;
            continue;
        }
        if (shift_reduce(p, code, token, &result) == finished) return result;
    }
}

}  // namespace

node* parse_expr(int mode) {
    parser p;
    p.mode = mode;
    p.ops[0] = marker_end;
    p.precs[0] = marker_precedence;
    int saved_base = expr.operand_base;
    expr.operand_base = expr.operand_sp;
    node* result = run_parser(p);
    expr.operand_sp = expr.operand_base;
    expr.operand_base = saved_base;
    return result;
}

int32_t const_expr() {
    node* n = parse_expr(expr_constant);
    if (n) simplify(n, 0);
    int32_t value = 0;
    if (n && (n->op == op_icon || n->op == op_lcon)) value = n->Ntr1.ival;
    else report(msg::constant_required);
    release_tree(n);
    return value;
}

}  // namespace pass1
