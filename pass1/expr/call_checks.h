// Function-call checks and the special-function table.
#pragma once

namespace pass1 {

void add_special_function(int index, const char* name);  // -F<d><name>

struct node;
struct param_list;

// The argument checks of one call (callee, argument list or null, the
// callee's parameter list or null, whether the callee itself has function
// type rather than pointer to function).
void check_call(node* callee, node* args, param_list* params, bool callee_is_function);

}  // namespace pass1
