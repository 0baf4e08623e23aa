// The statement parser.  parse_stmt reads one token and dispatches on it:
// a block, a label, a keyword statement or an expression statement.  The
// keyword statements with conditions and bodies are in branches.cpp, asm in
// asm_statement.cpp, return in control_flow.cpp.  Labels, case and default
// are read in a loop in front of the statement they label, so that any
// number of them costs no stack.
//
// Recovery follows the usual pattern: a missing ';' is reported and the
// token that came instead is put back; a construct that makes no sense is
// reported and the tokens up to the next ';', '{' or '}' are skipped.  A
// statement that took no token at all (a stray ':') drops the one it
// stopped at, so that a block's loop over statements always moves on.
#include "pass1/stmt/statements.h"

#include <unordered_set>

#include "pass1/decl/block_declarations.h"
#include "pass1/decl/decl_state.h"
#include "pass1/decl/external_defs.h"
#include "pass1/decl/scope_checks.h"
#include "pass1/decl/symbols.h"
#include "pass1/decl/tags.h"
#include "pass1/expr/eval_order.h"
#include "pass1/expr/expr_parser.h"
#include "pass1/expr/node.h"
#include "pass1/expr/simplify.h"
#include "pass1/flow/flow_recorder.h"
#include "pass1/preproc/directives.h"
#include "pass1/preproc/lexer.h"
#include "pass1/preproc/source_input.h"
#include "pass1/report/diagnostics.h"
#include "pass1/report/nesting_limit.h"
#include "pass1/report/settings.h"
#include "pass1/stmt/branches.h"
#include "pass1/stmt/control_flow.h"
#include "pass1/stmt/indentation.h"
#include "pass1/stmt/stmt_state.h"

namespace pass1 {

stmt_state stmt;

namespace {

// Statements nested past nesting_limit are skipped after a report: the
// parser's recursion must stay well inside the stack.  Blocks have their
// own, lower limit: scope levels are kept in a byte.
constexpr int block_limit = 250;

// Appends chain c (linked through next) to the list head/tail.
void append_chain(node*& head, node*& tail, node* c) {
    if (!c) return;
    if (!head) head = c;
    else tail->next = c;
    tail = c;
    while (tail->next) tail = tail->next;
}

// Reads tokens until the statement that begins here ends: a block up to
// its matching '}', anything else up to ';' (a '}' is left for the
// enclosing block).  An else, and the while of each do met outside braces,
// belong to the statement skipped.
void skip_statement() {
    int depth = 0;
    int parens = 0;  // a ';' inside parentheses belongs to a for
    int dos = 0;     // do statements whose while is still to come
    for (;;) {
        int t = get_token();
        if (t == tk_eof) return;
        bool end = false;
        if (t == tk_string) {
            while (literal_char('"') != -1) {
            }
        } else if (t == tk_lparen) {
            parens++;
        } else if (t == tk_rparen) {
            if (parens > 0) parens--;
        } else if (t == tk_keyword && lexer.token_value == kw_do && depth == 0) {
            dos++;
        } else if (t == tk_lbrace) {
            depth++;
        } else if (t == tk_rbrace) {
            if (depth == 0) {
                lexer.pushback = int16_t(t);
                return;
            }
            end = --depth == 0;
        } else if (t == tk_semi && depth == 0 && parens == 0) {
            end = true;
        }
        if (!end) continue;
        if (peek_token() == tk_keyword && lexer.token_value == kw_else) {
            get_token();
            continue;
        }
        if (dos > 0 && peek_token() == tk_keyword && lexer.token_value == kw_while) {
            get_token();
            dos--;
            continue;
        }
        return;
    }
}

// The rest of a block after its '{'.
void skip_block() {
    lexer.pushback = tk_lbrace;
    skip_statement();
}

// "code has no effect": the operator at the root, looked through one
// conversion, must do something; a value cast to void is let go.
void no_effect_check(const node* e) {
    // A cast to void discards a value on purpose.
    if ((type_word(e->type) & 0x30F) == bt_void) return;
    int op = e->op;
    if (((op >= op_conv_first && op <= op_conv_last) || (op >= op_ptr_diff && op <= op_offset_long)) &&
        e->Ntr1.tn)
        op = e->Ntr1.tn->op;
    if (op < op_attr_count && (op_attr[op] & oa_assign)) return;
    switch (op) {
    case op_icon:
    case op_fcon:
    case op_lcon:
    case op_pre_inc:
    case op_pre_dec:
    case op_post_inc:
    case op_post_dec:
    case op_comma:
    case op_question:
    case op_call:
    case op_call_no_args:
        return;
    default:
        report(msg::code_has_no_effect);
    }
}

// expression-statement: expression ;
node* expression_statement(int first) {
    unreachable_check();
    lexer.pushback = int16_t(first);
    int64_t mark = tokens_taken();
    node* e = parse_expr(expr_statement);
    if (e && tokens_taken() == mark) {
        // The expression ended at its first token, which begins neither an
        // operand nor a statement: the missing operand is reported, and
        // parse_stmt drops the token rather than reporting a ';' too.
        release_tree(e);
        return nullptr;
    }
    if (!e) {
        // The parser reported and skipped; a ';' it stopped at ends the
        // statement without a further message.
        int t = get_token();
        if (t != tk_semi) lexer.pushback = int16_t(t);
        return nullptr;
    }
    no_effect_check(e);
    flow_expression(e);
    simplify(e, 1);
    require_semicolon();
    return e;
}

// goto identifier ;
node* goto_statement() {
    unreachable_check();
    int t = get_token();
    if (t != tk_ident || !lexer.current_symbol || peek_char() != ';') {
        report(msg::missing_goto_label);
        skip_to_separator(t);
        t = get_token();
        if (t != tk_semi) lexer.pushback = int16_t(t);
        return nullptr;
    }
    symbol* s = lexer.current_symbol;
    // Labels belong to the function: a file-scope name is shadowed.
    if (s->level == 0) shadow(s);
    if (s->kind == kind_none && type_word(s->type) == 0) {
        s->flags |= sf_label;
        set_type_word(s->type, bt_char);
        s->value = ++stmt.label_counter;
    }
    s->flags |= sf_used;
    node* n = nullptr;
    if ((s->kind != kind_none && s->kind != kind_static) || type_word(s->type) != bt_char ||
        !(s->flags & sf_label)) {
        report(msg::not_a_label, s->name);
    } else {
        n = make_stmt(st_goto);
        n->Ntr1.sym = s;
        flow_goto(s);
    }
    require_semicolon();
    pragmas.reachable = 0;
    return n;
}

// break ;  and  continue ;
node* break_statement() {
    unreachable_check();
    node* n = nullptr;
    if (stmt.in_loop || stmt.in_switch) {
        if (pragmas.reachable == 1) stmt.break_seen = true;
        n = make_stmt(st_break);
        flow_break();
        pragmas.reachable = 0;
    } else {
        report(msg::break_not_in_loop_or_switch);
    }
    require_semicolon();
    return n;
}

node* continue_statement() {
    unreachable_check();
    node* n = nullptr;
    if (stmt.in_loop) {
        if (pragmas.reachable == 1) stmt.continue_seen = true;
        n = make_stmt(st_continue);
        flow_continue();
        pragmas.reachable = 0;
    } else {
        report(msg::continue_not_in_loop);
    }
    require_semicolon();
    return n;
}

void require_colon() {
    int t = get_token();
    if (t != tk_colon) {
        report(msg::missing_colon);
        lexer.pushback = int16_t(t);
    }
}

// A case or default node joins the current switch's case list.
void add_to_case_list(node* n) {
    if (!stmt.case_first) stmt.case_first = n;
    else stmt.case_last->Ntr3.tn = n;
    stmt.case_last = n;
}

// The extended check at a case or default label (its first token at place
// at) that follows a statement: the statements after the switch's previous
// label run on into this one, unless the last of them cannot complete or a
// fall-through comment stands behind that statement's first token and
// before the label.  A label right after another one is silent.
void fall_through_check(int64_t at, bool after_label) {
    if (!warn_on(sw_fth) || !after_label || stmt.statement_place <= stmt.label_place) return;
    if (pragmas.reachable != 1 || fall_mark_between(stmt.statement_place, at)) return;
    report(msg::fall_through);
}

// case constant-expression :   The node, or null outside a switch.
node* case_label() {
    int32_t value = const_expr();
    require_colon();
    if (!stmt.in_switch) {
        report(msg::case_not_in_switch);
        return nullptr;
    }
    node* n = make_stmt(st_case);
    set_type_low32(n->type, uint32_t(value));
    add_to_case_list(n);
    flow_case(value);
    return n;
}

// default :
node* default_label() {
    bool outside = !stmt.in_switch;
    if (outside) report(msg::default_not_in_switch);
    else if (stmt.default_seen) report(msg::multiple_default);
    require_colon();
    if (outside) return nullptr;
    stmt.default_seen = true;
    node* n = make_stmt(st_default);
    add_to_case_list(n);
    flow_default();
    return n;
}

// identifier :   The label's node, or null when the name is already
// declared in the function (the label is dropped).
node* statement_label(symbol* s) {
    get_token();  // the ':'
    if (s->level == 0) shadow(s);
    if (s->kind != kind_none) {
        report(msg::redeclaration, s->name);
        return nullptr;
    }
    s->kind = kind_static;
    s->flags |= sf_label;
    set_type_word(s->type, bt_char);
    if (s->value == 0) s->value = ++stmt.label_counter;
    s->line = lexer.token_line;
    node* n = make_stmt(st_label);
    set_type_low32(n->type, uint32_t(uint16_t(s->value)));
    n->Ntr1.sym = s;
    flow_label(s);
    return n;
}

// The statement after its first token, labels already read.
node* unlabelled_statement(int t) {
    if (t == tk_eof) {
        report(msg::unexpected_end_of_file);
        return nullptr;
    }
    if (t == tk_semi) return nullptr;
    if (t == tk_lbrace) return compound_statement();
    if (t != tk_keyword) return expression_statement(t);
    switch (lexer.token_value) {
    case kw_if:
        return if_statement();
    case kw_while:
        return while_statement();
    case kw_do:
        return do_statement();
    case kw_for:
        return for_statement();
    case kw_switch:
        return switch_statement();
    case kw_goto:
        return goto_statement();
    case kw_break:
        return break_statement();
    case kw_continue:
        return continue_statement();
    case kw_return:
        unreachable_check();
        return return_statement();
    case kw_asm:
        return asm_statement();
    case kw_else:
        report(msg::else_not_after_if);
        return parse_stmt();
    default:
        report(msg::syntax_error);
        skip_to_separator(t);
        return nullptr;
    }
}

// scope_list followed by `outer`, each record once.  A record pushed again
// while the block was read (after errors) would otherwise link the two
// lists into a ring: the outer list is cut before the first record the
// block's list already holds.
void join_scope_lists(symbol* outer) {
    std::unordered_set<const symbol*> in_block;
    symbol** end = &syms.scope_list;
    while (*end && in_block.insert(*end).second) end = &(*end)->scope_next;
    *end = nullptr;
    for (symbol** link = &outer; *link; link = &(*link)->scope_next) {
        if (in_block.count(*link) || !in_block.insert(*link).second) {
            *link = nullptr;
            break;
        }
    }
    *end = outer;
}

}  // namespace

void require_semicolon() {
    int t = get_token();
    if (t != tk_semi) {
        report(msg::missing_semicolon);
        lexer.pushback = int16_t(t);
    }
}

// statement: labelled-statement | compound-statement | expression-statement
//          | selection-statement | iteration-statement | jump-statement
// labelled-statement: identifier : statement | case constant-expression :
//          statement | default : statement
node* parse_stmt() {
    if (stmt.depth >= nesting_limit) {
        report(msg::expression_too_complex);
        skip_statement();
        return nullptr;
    }
    stmt.depth++;
    node* first = nullptr;  // the label chain in front of the statement
    node* last = nullptr;
    node* result = nullptr;
    for (;;) {
        int64_t mark = tokens_taken();
        int t = get_token();
        int64_t place = token_position();
        if (stmt.expectation_count) indentation_check();
        node* label = nullptr;
        if (t == tk_ident && lexer.current_symbol && peek_char() == ':') {
            label = statement_label(lexer.current_symbol);
            if (!label) continue;
        } else if (t == tk_keyword && (lexer.token_value == kw_case || lexer.token_value == kw_default)) {
            bool after_label = stmt.case_last != nullptr;
            label = lexer.token_value == kw_case ? case_label() : default_label();
            if (!label) continue;
            if (!first) fall_through_check(place, after_label);
            stmt.label_place = place;
        } else {
            // A statement takes at least one token: one that stopped
            // where it began is dropped, so that no loop over statements
            // meets the same token again.
            if (t != tk_semi) stmt.statement_place = place;
            result = unlabelled_statement(t);
            move_on_from(mark, tk_rbrace);
            break;
        }
        pragmas.reachable = 1;
        if (!first) first = label;
        else last->Ntr2.tn = label;
        last = label;
    }
    stmt.depth--;
    if (!first) return result;
    last->Ntr2.tn = result;
    return first;
}

// compound-statement: { declaration-list? statement-list? }
node* compound_statement() {
    if (syms.scope_level >= block_limit) {
        report(msg::expression_too_complex);
        skip_block();
        return nullptr;
    }
    syms.scope_level++;
    symbol* saved_list = syms.scope_list;
    syms.scope_list = nullptr;
    int32_t saved_frame = decl.frame_offset;
    node* head = nullptr;
    node* tail = nullptr;
    read_block_declarations(&head, &tail);
    for (;;) {
        int t = peek_token();
        if (t == tk_rbrace) {
            get_token();
            break;
        }
        if (t == tk_eof) {
            get_token();
            report_as(msg_error, msg::missing_brace);
            break;
        }
        if (settings.c99_reading && late_declaration(&head, &tail)) continue;
        append_chain(head, tail, parse_stmt());
    }
    if (syms.scope_level == 1) {
        // The outermost block of a function: its names are closed with the
        // parameters when the function ends.
        join_scope_lists(saved_list);
        close_scope(false, true);
    } else {
        carry_out = saved_list;
        close_scope(false, true);
        syms.scope_list = carry_out;
        carry_out = nullptr;
    }
    decl.frame_offset = saved_frame;
    return head;
}

void start_function_statements() {
    stmt.plain_return_seen = false;
    stmt.value_return_seen = false;
    stmt.label_counter = 0;
    stmt.continues = 0;
    stmt.loops = 0;
    stmt.gotos = 0;
    stmt.unreach_warned = false;
}

void reset_stmt_state() { stmt = stmt_state{}; }

}  // namespace pass1
