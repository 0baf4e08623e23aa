// The extended checks of objects reached through an expression: array
// bounds and char indexes, sizeof of an array parameter, the address of an
// automatic stored where it outlives the function.
#pragma once

namespace pass1 {

struct node;

// a[i] before it is built: array and index as the parser read them (the
// array not yet decayed); under_address when a unary & applies to the
// element, so that &a[n] one past the end stays silent.
void subscript_checks(const node* array, const node* index, bool under_address);

// The callers test the switches (sza, esc) first.
// sizeof x, for x a parameter declared as an array (it is a pointer).
void sizeof_parameter_check(const node* operand);

// target = value: the address of an automatic stored in a static or
// external object or through a pointer a parameter holds.
void escape_check(const node* target, const node* value);

}  // namespace pass1
