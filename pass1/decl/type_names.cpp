// Type names.  A type name is a declaration of nothing: specifiers read in
// the type-name context and an abstract declarator bound to a scratch
// record, which the expression then carries as its operand.
#include "pass1/decl/type_names.h"

#include "pass1/decl/binding.h"
#include "pass1/decl/decl_state.h"
#include "pass1/decl/record_pools.h"
#include "pass1/decl/specifiers.h"
#include "pass1/decl/symbols.h"
#include "pass1/expr/node.h"

namespace pass1 {

// type-name: specifiers [ abstract-declarator ]
node* read_type_name() {
    // A type name may sit inside a declarator being read (an array bound,
    // a bit-field width): that declarator's name is kept.
    symbol* declaring = decl.declared_symbol;
    symbol spec{};
    int16_t context = ctx_type_name;
    read_specifiers(context, &spec);
    symbol* target = symbol_new();
    target->level = 127;
    declare(ctx_type_name, &spec, 0, target, nullptr, nullptr, 0);
    node* n = node_new();
    n->op = op_type_name;
    n->type = target->type;
    n->deriv = target->deriv;
    n->strct = target->strct;
    n->Ntr1.sym = target;
    decl.declared_symbol = declaring;
    return n;
}

}  // namespace pass1
