// Initializers: what follows `=` in a declaration, read against the
// declared type.
#pragma once
#include <cstdint>

namespace pass1 {

struct node;
struct symbol;

// Reads the initialiser of s (the `=` is consumed).  unsized_allowed: an
// unsized array may take its dimension from it; code: the storage class (24
// for an enumerator, whose value it sets); automatic initialisations are
// appended to head/tail.  The object size the initialiser implies.
// ( type-name ) { initializer-list }, the type name read: a C99 compound
// literal, an unnamed object of that type (automatic in a function)
// initialised as a declared one is.  The type name's node is used up; the
// leaf of the object is returned.
node* compound_literal(node* type_name);

int32_t read_initializer(symbol* s, int unsized_allowed, int code, node** head, node** tail,
                         int nested);

}  // namespace pass1
