// if, while, do, for and switch.  Each reads its condition, checks it for a
// constant value (con) and its body for missing braces (ibr, ebr, wbr, fbr)
// and emptiness (elb), sets the reachability of the body and of the code
// after the statement, and walks the body at once: only the statement's own
// expressions stay in its node.  Loops and switches save the loop and
// switch context and restore it afterwards, so that they nest.
#include "pass1/stmt/branches.h"

#include "pass1/decl/record_pools.h"
#include "pass1/expr/conversions.h"
#include "pass1/expr/expr_parser.h"
#include "pass1/expr/node.h"
#include "pass1/expr/operator_checks.h"
#include "pass1/expr/eval_order.h"
#include "pass1/expr/simplify.h"
#include "pass1/flow/flow_recorder.h"
#include "pass1/decl/external_defs.h"
#include "pass1/preproc/directives.h"
#include "pass1/preproc/lexer.h"
#include "pass1/preproc/line_processing.h"
#include "pass1/preproc/source_input.h"
#include "pass1/report/diagnostics.h"
#include "pass1/stmt/control_flow.h"
#include "pass1/stmt/statements.h"
#include "pass1/stmt/stmt_state.h"
#include "pass1/stmt/stmt_walk.h"
#include "pass1/stmt/switch_table.h"

namespace pass1 {

namespace {

// After a do loop: its test runs only when the end of the body or a
// continue was reached, so a body that always returns leaves nothing after
// the loop reachable (do { ... return x; } while (0) ends a function), and
// a test that always holds keeps the loop going; a break leaves it.
void set_do_exit(int c, bool body_end_reachable) {
    bool tested = body_end_reachable || stmt.continue_seen;
    bool always = c == 0 || c == 2 || c == 3 || c == 4;
    pragmas.reachable = stmt.break_seen || (tested && !always) ? 1 : 0;
}

// A branch or body just read is walked while in_branch is set.
void walk_branch(node* body) {
    stmt.in_branch = true;
    walk_stmts(body);
    stmt.in_branch = false;
}

// After a loop: reachable unless the condition is a constant that always
// holds and no break left the loop.  -1 counts as a possible run-time value.
void set_loop_exit(int c) {
    pragmas.reachable = (c == -1 || c == 0 || c == 1 || stmt.break_seen) ? 1 : 0;
}

// Constant classes that make a condition suspicious: for if and for any
// constant but -1, for while and do not 1 either (while (1) is the usual
// endless loop).
bool constant_if(int c) { return c >= 1; }
bool constant_loop(int c) { return c == 1 || c == 3 || c == 4; }

// A body or branch, and whether it is empty: a null statement that drew
// no error.  One that an error rejected (`if (x) break;` outside a loop)
// is not reported empty as well.
struct body_read {
    node* stmt;
    bool empty;
};

body_read read_branch() {
    int32_t errors = diag.error_count;
    node* n = parse_stmt();
    return {n, !n && diag.error_count == errors};
}

void brace_check(int sw, const char* word, bool also_semicolon, bool also_keyword) {
    int t = peek_token();
    if (t == tk_lbrace) return;
    if (also_semicolon && t == tk_semi) return;
    if (also_keyword && t == tk_keyword) return;
    report_switched(sw, msg::statement_needs_brace, word);
}

}  // namespace

// ( expression )
node* parse_cond(bool promote, const char* word) {
    int t = get_token();
    if (t != tk_lparen) {
        report(msg::missing_open_paren_after, word);
        lexer.pushback = int16_t(t);
    }
    node* e = parse_expr(expr_statement);
    if (!promote) condition_checks(e, 0);  // a switch expression is no condition
    if (e && promote && !(op_attr[e->op] & oa_leaf) && type_class(e->type) == tc_char &&
        (op_attr[e->op] & oa_arith_result))
        set_type_word(e->type, is_unsigned(e->type) ? bt_unsigned : bt_int);
    flow_condition(e);
    if (e) simplify(e, 1);
    t = get_token();
    if (t != tk_rparen) {
        report(msg::missing_close_paren_after_condition, word);
        if (t == tk_lbrace) {
            // The body's block follows: read it as the body.
            lexer.pushback = int16_t(t);
        } else {
            skip_to_separator(t);
            if (e) {
                eval_check(e);
                node_release(e);
            }
            return nullptr;
        }
    }
    return e;
}

// if ( expression ) statement [ else statement ]
node* if_statement() {
    unreachable_check();
    node* cond = parse_cond(false, "if");
    int c = condition_class(cond);
    if (constant_if(c)) report(msg::constant_condition, "if");
    brace_check(sw_ibr, "if", false, true);
    pragmas.reachable = c != 1;
    flow_if_then();
    body_read then_part = read_branch();
    if (then_part.empty) report(msg::empty_if_clause, "then");
    walk_branch(then_part.stmt);
    bool then_reachable = pragmas.reachable != 0;
    int t = get_token();
    if (t == tk_keyword && lexer.token_value == kw_else) {
        brace_check(sw_ebr, "else", false, true);
        pragmas.reachable = c == -1 || c == 1;
        flow_if_else();
        body_read else_part = read_branch();
        if (else_part.empty) report(msg::empty_if_clause, "else");
        walk_branch(else_part.stmt);
        pragmas.reachable = then_reachable || pragmas.reachable != 0;
    } else {
        lexer.pushback = int16_t(t);
        pragmas.reachable = 1;
    }
    flow_if_end();
    return make_stmt(st_if, cond);
}

// while ( expression ) statement
node* while_statement() {
    unreachable_check();
    node* cond = parse_cond(false, "while");
    int c = condition_class(cond);
    if (constant_loop(c)) report(msg::constant_condition, "while");
    brace_check(sw_wbr, "while", true, false);
    bool braced = peek_token() == tk_lbrace;
    stmt_context saved = save_context();
    stmt.in_loop = true;
    stmt.break_seen = false;
    stmt.continue_seen = false;
    flow_while_begin();
    body_read body = read_branch();
    flow_loop_end();
    if (body.empty && braced) report(msg::empty_loop_body, "while");
    walk_branch(body.stmt);
    set_loop_exit(c);
    restore_context(saved);
    return make_stmt(st_while, cond);
}

// do statement while expression ;
node* do_statement() {
    unreachable_check();
    stmt_context saved = save_context();
    stmt.in_loop = true;
    stmt.break_seen = false;
    stmt.continue_seen = false;
    brace_check(sw_wbr, "do", false, false);
    flow_do_begin();
    body_read body = read_branch();
    if (body.empty) report(msg::empty_loop_body, "do");
    walk_branch(body.stmt);
    bool body_end_reachable = pragmas.reachable != 0;
    int t = get_token();
    if (t != tk_keyword || lexer.token_value != kw_while) {
        report(msg::while_must_follow_do);
        flow_do_end(nullptr);
        skip_to_separator(t);
        restore_context(saved);
        return nullptr;
    }
    // do { ... } while (0) out of a macro is the idiom that makes a macro
    // one statement: only a 0 written in the source is reported.
    bool while_from_macro = in_macro_expansion(src.main_buffer.cursor - 1);
    node* cond = parse_expr(expr_statement);
    condition_checks(cond, 1);
    flow_do_end(cond);
    if (cond) simplify(cond, 1);
    int c = condition_class(cond);
    if (constant_loop(c) && !(c == 1 && while_from_macro)) report(msg::constant_condition, "do");
    require_semicolon();
    set_do_exit(c, body_end_reachable);
    restore_context(saved);
    return make_stmt(st_do, nullptr, cond);
}

// for ( [expression] ; [expression] ; [expression] ) statement
node* for_statement() {
    unreachable_check();
    int t = get_token();
    if (t != tk_lparen) {
        report(msg::missing_open_paren_after, "for");
        lexer.pushback = int16_t(t);
    }
    static const int ends[3] = {tk_semi, tk_semi, tk_rparen};
    static const char end_chars[3] = {';', ';', ')'};
    node* part[3] = {nullptr, nullptr, nullptr};
    for (int i = 0; i < 3; i++) {
        t = peek_token();
        if (t == ends[i]) {
            get_token();
            continue;
        }
        if (t == tk_rparen) {
            // The parentheses close early: the remaining parts are empty.
            report(msg::missing_in_for, end_chars[i]);
            get_token();
            break;
        }
        part[i] = parse_expr(expr_statement);
        if (i == 1) condition_checks(part[i], 0);
        flow_for_part(i, part[i]);
        if (part[i]) simplify(part[i], 1);
        t = get_token();
        if (t == ends[i]) continue;
        report(msg::missing_in_for, end_chars[i]);
        if (t == tk_rparen) break;
        lexer.pushback = int16_t(t);
        if (t == tk_lbrace || t == tk_rbrace || t == tk_eof) break;
    }
    int c = part[1] ? condition_class(part[1]) : 2;
    if (part[1] && constant_if(c)) report(msg::constant_condition, "for");
    brace_check(sw_fbr, "for", true, false);
    bool braced = peek_token() == tk_lbrace;
    stmt_context saved = save_context();
    stmt.in_loop = true;
    stmt.break_seen = false;
    stmt.continue_seen = false;
    pragmas.reachable = c != 1;
    flow_for_begin();
    body_read body = read_branch();
    flow_loop_end();
    if (body.empty && braced) report(msg::empty_loop_body, "for");
    walk_branch(body.stmt);
    set_loop_exit(c);
    restore_context(saved);
    node* step = make_stmt(st_for, part[2]);
    return make_stmt(st_for, part[0], part[1], step);
}

// switch ( expression ) statement
node* switch_statement() {
    unreachable_check();
    node* cond = parse_cond(true, "switch");
    if (condition_class(cond) >= 1) report(msg::constant_switch_expression);
    stmt_context saved = save_context();
    stmt.in_switch = true;
    stmt.default_seen = false;
    stmt.break_seen = false;
    stmt.continue_seen = false;
    stmt.case_first = stmt.case_last = nullptr;
    flow_switch_begin();
    node* body = parse_stmt();
    flow_switch_end();
    node* n = make_stmt(st_switch, cond, body, stmt.case_first);
    bool left_by_break = stmt.break_seen;
    bool has_default = stmt.default_seen;
    bool continued = stmt.continue_seen;  // a continue in a switch is the loop's
    restore_context(saved);
    stmt.continue_seen = stmt.continue_seen || continued;
    walk_switch(n);
    if (left_by_break || !has_default) pragmas.reachable = 1;
    return make_stmt(st_empty);
}

}  // namespace pass1
