// Operator checks: build_op pops the operands of one reduced operator from
// the operand stack, checks them against the operator's rules, inserts the
// conversions and pushes the resulting node.  The address, indirection and
// member operators and the decays live in address_checks.cpp.
#pragma once
#include <cstdint>

namespace pass1 {

struct node;

void build_op(int op);

// Array to pointer and function to pointer, applied to operands.
node* decay_array(node* n);
node* decay_function(node* n);

// The operators with their own rules (address_checks.cpp); each pops its
// operands and pushes its result.
void build_address(node* operand);
void build_indirection(node* operand);
void build_member(int op, node* left, node* right);

// The extended checks of a statement's condition as parsed: an assignment
// not put in parentheses again (own_parens: those the statement's syntax
// wraps the condition in, as the parser counted them) and a function
// designator, whose address is never 0.
void condition_checks(const node* cond, int own_parens);

// Plain struct or union (no derivation, qualifiers ignored).
bool is_plain_struct(const node* n);

}  // namespace pass1
