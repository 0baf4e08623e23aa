// if, while, do, for and switch.  Each reads its condition, checks it for a
// constant value (con) and its body for missing braces (ibr, ebr, wbr, fbr)
// and emptiness (elb), sets the reachability of the body and of the code
// after the statement, and walks the body at once: only the statement's own
// expressions stay in its node.  Loops and switches save the loop and
// switch context and restore it afterwards, so that they nest.
#include "pass1/stmt/branches.h"

#include <cstring>

#include "pass1/decl/block_declarations.h"
#include "pass1/decl/record_pools.h"
#include "pass1/expr/conversions.h"
#include "pass1/expr/expr_parser.h"
#include "pass1/expr/expr_state.h"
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
#include "pass1/report/settings.h"
#include "pass1/stmt/control_flow.h"
#include "pass1/stmt/indentation.h"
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

// The extended check idn for if and else: a fingerprint of a branch as
// read, before its walk releases it, so that two branches that are the same
// statements can be told while only one is kept.  Only branches made of
// expression statements, break, continue and goto have one: the nodes of
// other statements no longer hold their bodies (nor a return its value).
struct fingerprint {
    uint64_t h = 1469598103934665603u;
    bool ok = true;
    void add(uint64_t v) {
        for (int i = 0; i < 8; i++) h = (h ^ ((v >> (8 * i)) & 0xFF)) * 1099511628211u;
    }
    void add_raw(const node_operand& o) {
        uint64_t v = 0;
        std::memcpy(&v, &o, sizeof v < sizeof o ? sizeof v : sizeof o);
        add(v);
    }
};

void add_tree(fingerprint& f, const node* n, int depth) {
    if (!n || !f.ok) {
        f.add(0);
        return;
    }
    if (depth > 64 || n->op >= op_attr_count) {
        f.ok = false;
        return;
    }
    f.add(uint64_t(n->op) | uint64_t(n->sub) << 8 | uint64_t(type_word(n->type)) << 16 |
          uint64_t(n->type.bytes[2]) << 32 | uint64_t(n->type.bytes[3]) << 40);
    int attr = op_attr[n->op];
    if (attr & oa_leaf) {
        f.add_raw(n->Ntr1);
        f.add_raw(n->Ntr2);
        f.add_raw(n->Ntr3);
        return;
    }
    add_tree(f, n->Ntr1.tn, depth + 1);
    if (n->op == op_bit_extract) f.add_raw(n->Ntr2);
    else if (attr & oa_binary) add_tree(f, n->Ntr2.tn, depth + 1);
}

fingerprint branch_fingerprint(const node* list) {
    fingerprint f;
    if (!list) f.ok = false;
    for (const node* n = list; n && f.ok; n = n->next) {
        switch (n->op) {
        case st_break: case st_continue:
            f.add(n->op);
            break;
        case st_goto:
            f.add(n->op);
            f.add_raw(n->Ntr1);
            break;
        case st_empty: case st_label: case st_return: case st_if: case st_while: case st_switch:
        case st_case: case st_do: case st_default: case st_for: case st_asm:
            f.ok = false;
            break;
        default:
            add_tree(f, n, 0);
            break;
        }
    }
    return f;
}

// Whether a branch's tokens came out of a macro expansion, from its first
// token (peeked already) to the token after it, or it holds a sizeof: the
// source of such branches may differ where their trees agree.
struct expansion_watch {
    bool on;
    expansion_mark mark;
    int32_t sizeofs;
};

expansion_watch watch_branch(bool on) {
    expansion_watch w{on, {}, expr.sizeof_count};
    if (on) w.mark = mark_expansions(lexer.token_offset);
    return w;
}

bool branch_expanded(const expansion_watch& w) {
    return w.on && (expr.sizeof_count != w.sizeofs || expanded_since(w.mark, lexer.token_offset));
}

// What the indentation checks keep of a while or for: the keyword's line
// and its indentation, the line of the ')' that ends the header, and the
// body's indentation or whether the body is a ';' on that line.
struct loop_indent {
    bool on;
    line_indent keyword;
    int32_t keyword_line;
    int32_t header_end_line;
    line_indent body;
    bool stray_semicolon;
};

loop_indent loop_keyword() {
    loop_indent in{};
    in.on = indentation_checks_on();
    if (in.on) {
        in.keyword = current_indent();
        in.keyword_line = lexer.token_line;
    }
    return in;
}

void loop_header_end(loop_indent& in) {
    if (in.on) in.header_end_line = lexer.token_line;
}

// After brace_check peeked the body's first token.
void loop_body_start(loop_indent& in) {
    if (!in.on) return;
    in.stray_semicolon = peek_token() == tk_semi && lexer.token_line == in.header_end_line;
    in.body = body_indent(in.keyword);
}

void loop_body_end(const loop_indent& in, const char* word) {
    if (!in.on) return;
    if (in.stray_semicolon) expect_after_body(true, word, in.keyword, in.keyword_line);
    else expect_after_body(false, word, in.body, 0);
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
    bool indents = indentation_checks_on();
    line_indent keyword = indents ? current_indent() : line_indent{};
    node* cond = parse_cond(false, "if");
    int c = condition_class(cond);
    if (constant_if(c)) report(msg::constant_condition, "if");
    brace_check(sw_ibr, "if", false, true);
    line_indent then_indent = indents ? body_indent(keyword) : line_indent{};
    pragmas.reachable = c != 1;
    expansion_watch then_watch = watch_branch(warn_on(sw_idn));
    flow_if_then();
    body_read then_part = read_branch();
    bool then_expanded = branch_expanded(then_watch);
    if (then_part.empty) report(msg::empty_if_clause, "then");
    fingerprint then_print;
    then_print.ok = false;
    if (then_watch.on && !then_expanded) then_print = branch_fingerprint(then_part.stmt);
    walk_branch(then_part.stmt);
    bool then_reachable = pragmas.reachable != 0;
    int t = get_token();
    if (t == tk_keyword && lexer.token_value == kw_else) {
        int32_t else_line = lexer.token_line;
        line_indent else_keyword = indents ? current_indent() : line_indent{};
        brace_check(sw_ebr, "else", false, true);
        line_indent else_indent = indents ? body_indent(else_keyword) : line_indent{};
        pragmas.reachable = c == -1 || c == 1;
        expansion_watch else_watch = watch_branch(then_print.ok);
        flow_if_else();
        body_read else_part = read_branch();
        bool else_expanded = branch_expanded(else_watch);
        if (else_part.empty) report(msg::empty_if_clause, "else");
        if (then_print.ok && !else_expanded) {
            fingerprint else_print = branch_fingerprint(else_part.stmt);
            if (else_print.ok && else_print.h == then_print.h) report_at(else_line, msg::identical_branches);
        }
        walk_branch(else_part.stmt);
        pragmas.reachable = then_reachable || pragmas.reachable != 0;
        if (indents) expect_after_body(false, "else", else_indent, 0);
    } else {
        lexer.pushback = int16_t(t);
        pragmas.reachable = 1;
        if (indents) expect_after_body(false, "if", then_indent, 0);
    }
    flow_if_end();
    return make_stmt(st_if, cond);
}

// while ( expression ) statement
node* while_statement() {
    unreachable_check();
    loop_indent indent = loop_keyword();
    node* cond = parse_cond(false, "while");
    int c = condition_class(cond);
    if (constant_loop(c)) report(msg::constant_condition, "while");
    loop_header_end(indent);
    brace_check(sw_wbr, "while", true, false);
    loop_body_start(indent);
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
    loop_body_end(indent, "while");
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
    loop_indent indent = loop_keyword();
    int t = get_token();
    if (t != tk_lparen) {
        report(msg::missing_open_paren_after, "for");
        lexer.pushback = int16_t(t);
    }
    static const int ends[3] = {tk_semi, tk_semi, tk_rparen};
    static const char end_chars[3] = {';', ';', ')'};
    node* part[3] = {nullptr, nullptr, nullptr};
    for_scope scope;
    node* init_head = nullptr;
    node* init_tail = nullptr;
    for (int i = settings.c99_reading && for_declaration(scope, &init_head, &init_tail) ? 1 : 0; i < 3; i++) {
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
    loop_header_end(indent);
    brace_check(sw_fbr, "for", true, false);
    loop_body_start(indent);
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
    loop_body_end(indent, "for");
    set_loop_exit(c);
    restore_context(saved);
    if (scope.open) close_for_scope(scope);
    node* step = make_stmt(st_for, part[2]);
    node* loop = make_stmt(st_for, part[0], part[1], step);
    if (!init_head) return loop;
    // The declaration's initializations run in front of the loop.
    init_tail->next = loop;
    return init_head;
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
