// Integer constant expressions: parsed in the constant mode (a ',' ends
// them), simplified so that they fold, and released.  Array bounds,
// bit-field widths, enumerator values, case labels and the conditions of
// #if and #elif come through here.
#include "pass1/expr/const_expr.h"

#include "pass1/expr/eval_order.h"
#include "pass1/expr/expr_parser.h"
#include "pass1/expr/node.h"
#include "pass1/expr/simplify.h"
#include "pass1/report/diagnostics.h"

namespace pass1 {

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
