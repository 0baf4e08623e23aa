// Type names inside expressions.  The declaration parser reads them: the
// specifiers in the type-name context, then an abstract declarator bound to
// a fresh symbol record, which travels on the operand stack inside a node of
// code op_type_name until the cast or sizeof that takes it releases it.
#include "pass1/expr/type_names.h"

#include "pass1/decl/binding.h"
#include "pass1/decl/decl_state.h"
#include "pass1/decl/record_pools.h"
#include "pass1/decl/specifiers.h"
#include "pass1/decl/symbols.h"
#include "pass1/expr/node.h"

namespace pass1 {

namespace {
constexpr int type_name_level = 127;  // never an outer scope: no shadowing
}

node* read_type_name() {
    // A type name inside an array bound is read in the middle of another
    // declarator, whose state must survive it.
    symbol* outer_declared = decl.declared_symbol;
    symbol* outer_params_first = decl.params_first;
    symbol* outer_params_last = decl.params_last;
    symbol* target = symbol_new();
    target->level = type_name_level;
    symbol spec{};
    int16_t context = ctx_type_name;
    read_specifiers(context, &spec);
    declare(ctx_type_name, &spec, 0, target, nullptr, nullptr, 0);
    decl.declared_symbol = outer_declared;
    decl.params_first = outer_params_first;
    decl.params_last = outer_params_last;
    target->op = op_type_name;
    node* n = node_new();
    n->op = op_type_name;
    n->type = target->type;
    n->deriv = target->deriv;
    n->strct = target->strct;
    n->Ntr1.sym = target;
    return n;
}

}  // namespace pass1
