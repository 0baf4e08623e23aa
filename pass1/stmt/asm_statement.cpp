// asm and _asm.  The operands are not checked, only passed over: a brace
// block (on the same line or starting the next one), a parenthesised string
// literal, or the rest of the line.  While they are read the lexer runs in
// asm line mode: the end of the line comes back as ';' and names are not
// looked up, so that register and opcode names make no symbols.  A name
// that is already a variable counts as used and assigned: the instructions
// may read it or write it, and nothing should call it unused afterwards.
#include "pass1/decl/external_defs.h"
#include "pass1/decl/symbols.h"
#include "pass1/expr/node.h"
#include "pass1/flow/flow_recorder.h"
#include "pass1/preproc/lexer.h"
#include "pass1/report/diagnostics.h"
#include "pass1/stmt/branches.h"
#include "pass1/stmt/control_flow.h"
#include "pass1/stmt/statements.h"

namespace pass1 {

namespace {

void read_string_through() {
    while (literal_char('"') != -1) {
    }
}

// An operand name that is a variable of the program.
void note_operand_name(int t) {
    if (t != tk_ident) return;
    symbol* s = find_symbol(lexer.ident_text, ns_ordinary);
    if (!s || s->kind == kind_none || s->kind == kind_typedef) return;
    s->flags |= sf_used | sf_assigned;
}

// The end of the asm line, returned by the lexer as ';'.
bool line_end(int t) { return t == tk_semi && lexer.asm_line_mode == 2; }

// After the '{': tokens up to the matching '}', over any number of lines.
void skip_asm_block() {
    lexer.asm_line_mode = 2;
    int depth = 1;
    while (depth > 0) {
        int t = get_token();
        if (t == tk_eof) return;
        if (t == tk_lbrace) depth++;
        else if (t == tk_rbrace) depth--;
        else if (t == tk_string) read_string_through();
        else note_operand_name(t);
    }
}

// asm ( string-literal ) ;   False after "syntax error in 'asm'".
bool asm_string_operand() {
    int t = get_token();
    if (t == tk_string) {
        read_string_through();
        t = get_token();
        if (t == tk_rparen) return true;
    }
    diag_error_text("syntax error in 'asm'");
    skip_to_separator(t);
    return false;
}

}  // namespace

// asm-statement: asm { ... } | asm ( string ) ; | asm operands end-of-line
node* asm_statement() {
    unreachable_check();
    give_up_flow();
    lexer.asm_line_mode = 1;
    int t = get_token();
    if (line_end(t)) {
        // A bare asm: its block may start on the next line.
        if (peek_char() == '{') {
            get_token();
            skip_asm_block();
        } else {
            report(msg::asm_without_operands);
        }
    } else if (t == tk_lbrace) {
        skip_asm_block();
    } else if (t == tk_lparen) {
        if (!asm_string_operand()) {
            lexer.asm_line_mode = 0;
            return nullptr;
        }
        require_semicolon();
    } else if (t != tk_semi) {
        while (!line_end(t) && t != tk_eof) {
            if (t == tk_string) read_string_through();
            else note_operand_name(t);
            t = get_token();
        }
    }
    lexer.asm_line_mode = 0;
    return make_stmt(st_asm);
}

}  // namespace pass1
