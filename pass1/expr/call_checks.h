// Function-call checks: the arguments of one call against the callee's
// prototype, the argument count, calls without a prototype, and the special
// functions (format checks, functions that do not return).
#pragma once

namespace pass1 {

struct node;
struct param_list;

// The argument checks of one call (callee, argument list or null, the
// callee's parameter list or null, whether the callee itself has function
// type rather than pointer to function).
void check_call(node* callee, node* args, param_list* params, bool callee_is_function);

}  // namespace pass1
