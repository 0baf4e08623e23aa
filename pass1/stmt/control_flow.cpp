// Control flow.  One reachability state (pragmas.reachable) describes the point of
// the body being read: 1 reachable, 0 not (after goto, return, break,
// continue or a call that does not return), 255 after #pragma notreached,
// which counts as reachable for reports but not for a break or the end of
// the function.  The statements set it as they are read (branches.cpp,
// statements.cpp); here are the check at each statement and the return
// statement, whose value is checked as an assignment to a variable of the
// function's return type.
#include "pass1/stmt/control_flow.h"

#include "pass1/decl/function_def.h"
#include "pass1/decl/symbols.h"
#include "pass1/decl/record_pools.h"
#include "pass1/expr/conversions.h"
#include "pass1/expr/eval_order.h"
#include "pass1/expr/expr_parser.h"
#include "pass1/expr/folding.h"
#include "pass1/expr/node.h"
#include "pass1/expr/operand_stack.h"
#include "pass1/expr/operator_checks.h"
#include "pass1/expr/simplify.h"
#include "pass1/flow/flow_recorder.h"
#include "pass1/preproc/directives.h"
#include "pass1/preproc/lexer.h"
#include "pass1/report/diagnostics.h"
#include "pass1/stmt/statements.h"
#include "pass1/stmt/stmt_state.h"

namespace pass1 {

namespace {

// The register leaf that receives a returned value: the function's return
// type with its outermost const dropped (returning into a const-qualified
// type is no assignment to a const object).
node* return_register_leaf() {
    node* leaf = make_register_leaf(return_value.type, return_value.deriv, return_value.strct);
    if (outer_kind(leaf->type) == d_none) leaf->type.bytes[0] &= uint8_t(~tq_const);
    else if (outer_kind(leaf->type) == d_pointer) leaf->type.bytes[1] &= uint8_t(~tq_const);
    leaf->Ntr1.ival = type_class(leaf->type) == tc_char ? 1 : 0;
    return leaf;
}

bool returns_void() { return (type_word(return_value.type) & 0x30F) == bt_void; }

// return expression ;  The value goes through the checks of '='.
void returned_value() {
    node* e = parse_expr(expr_statement);
    if (!e) return;
    int saved_sp = expr.operand_sp;
    push_operand(return_register_leaf());
    push_operand(e);
    build_op(op_assign);
    node* a = operand_count() > 0 && expr.operand_sp > saved_sp ? pop_operand() : nullptr;
    expr.operand_sp = saved_sp;
    if (!a) return;
    node* value = a->op == op_assign ? a->Ntr2.tn : nullptr;
    flow_return(value);
    if (value && value->sub == kind_auto && outer_kind(value->type) == d_pointer)
        report(msg::address_of_automatic_returned);
    simplify(a, 1);
    if (is_plain_struct(&return_value)) report(msg::struct_value_returned);
    if (returns_void()) report(msg::void_function_returns_value);
    eval_check(a);
    node_release(a);
    stmt.value_return_seen = true;
}

}  // namespace

void unreachable_check() {
    if (pragmas.reachable != 0) {
        stmt.unreach_warned = false;
    } else if (!stmt.unreach_warned) {
        report(msg::unreachable_code);
        stmt.unreach_warned = true;
    }
}

int condition_class(const node* cond) { return cond ? const_class(cond) : -1; }

bool reachable_above_zero() { return static_cast<int8_t>(pragmas.reachable) > 0; }

// return-statement: return [ expression ] ;
node* return_statement() {
    if (peek_char() == ';') {
        stmt.plain_return_seen = true;
        flow_return(nullptr);
    } else {
        returned_value();
    }
    if (stmt.plain_return_seen && stmt.value_return_seen)
        report(msg::return_and_return_value);
    require_semicolon();
    pragmas.reachable = 0;
    return make_stmt(st_return);
}

}  // namespace pass1
