// Declarations among statements.  A block's declarations are read by
// read_block_declarations in front of its statements; a C99 reading lets
// them come between statements too, in the same scope (a name's scope
// begins at its declarator, which a single pass gives for free), and as
// the first clause of a for, in a scope of its own that ends with the for's
// body.  The usage checks of that scope run when it closes, as for a block.
#include "pass1/decl/block_declarations.h"

#include <cstdint>

#include "pass1/decl/decl_state.h"
#include "pass1/decl/scope_checks.h"
#include "pass1/decl/symbols.h"
#include "pass1/decl/tags.h"
#include "pass1/preproc/lexer.h"
#include "pass1/report/dialect.h"

namespace pass1 {

namespace {

// The keywords that begin a declaration.
constexpr int declaration_keywords[] = {
    kw_int,   kw_unsigned, kw_char,     kw_short,   kw_long,   kw_float,  kw_double,
    kw_struct, kw_union,   kw_void,     kw_enum,    kw_register, kw_const, kw_auto,
    kw_extern, kw_typedef, kw_modifier, kw_volatile, kw_static, kw_signed,
    kw_inline, kw_restrict, kw_bool,
};

bool is_declaration_keyword(int k) {
    for (int d : declaration_keywords)
        if (d == k) return true;
    return false;
}

}  // namespace

bool declaration_ahead() {
    lexer.name_space_request = ns_ordinary;
    int t = peek_token();
    if (t == tk_keyword) return is_declaration_keyword(int(lexer.token_value));
    if (t != tk_ident || !lexer.current_symbol || lexer.current_symbol->kind != kind_typedef) return false;
    return peek_char() != ':';
}

bool late_declaration(node** head, node** tail) {
    if (!c99_readable() || !declaration_ahead()) return false;
    if (!accept_c99("a declaration after a statement")) return false;
    read_block_declarations(head, tail);
    return true;
}

bool for_declaration(for_scope& scope, node** head, node** tail) {
    // Scope levels are kept in a byte; blocks stop at 250 (statements.cpp).
    if (!c99_readable() || syms.scope_level >= 250 || !declaration_ahead()) return false;
    if (!accept_c99("a declaration in a for clause")) return false;
    scope.open = true;
    scope.saved_list = syms.scope_list;
    scope.saved_frame = decl.frame_offset;
    syms.scope_level++;
    syms.scope_list = nullptr;
    read_block_declarations(head, tail);
    return true;
}

void close_for_scope(for_scope& scope) {
    if (!scope.open) return;
    carry_out = scope.saved_list;
    close_scope(false, true);
    syms.scope_list = carry_out;
    carry_out = nullptr;
    decl.frame_offset = scope.saved_frame;
    scope.open = false;
}

}  // namespace pass1
