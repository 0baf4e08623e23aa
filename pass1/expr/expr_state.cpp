// The expression checker's state (see the header).
#include "pass1/expr/expr_state.h"

#include "pass1/expr/special_functions.h"

namespace pass1 {

expression_state expr;

void reset_expression_state() {
    expr = expression_state{};
    expr.ellipsis.kind = kind_extern;
    expr.ellipsis.name = "...";
    set_type_word(expr.ellipsis.type, tw_void_pointer);
    reset_special_functions();
}

}  // namespace pass1
