// Control flow: the reachability state of the point being read, "unreachable
// code" once per unreachable run, and the return statement with its checks
// against the function's return type.
#pragma once

namespace pass1 {

struct node;

// At the start of each statement that executes something: reports the first
// statement of an unreachable run.
void unreachable_check();

// The constant class of a simplified condition (folding's const_class): -1
// no constant, 0 the value -1, 1 the value 0, 2 the value 1, 3 the value 2,
// 4 another value.
int condition_class(const node* cond);

// True when the state counts as reachable for a break and for the end of a
// function (a value above 0 as a signed byte: 255 from #pragma notreached
// does not qualify).
bool reachable_above_zero();

// The return statement after its keyword; the 171 node.
node* return_statement();

}  // namespace pass1
