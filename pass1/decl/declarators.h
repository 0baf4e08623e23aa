// Declarators and declarator lists: pointers, arrays, functions and their
// parameter lists, composed with the specifiers' type into declared types.
#pragma once
#include <cstdint>

#include "pass1/decl/types.h"

namespace pass1 {

struct node;
struct symbol;

// Array dimensions a declarator may hold; function cells have room beyond
// them, as many as a type descriptor has derivation bytes.
constexpr int max_dimension_cells = 8;

// The cells of one declarator (in the order met, which is chain order) and
// the type composed from it.
struct declarator_buffer {
    int16_t cell_count = 0;
    deriv_cell cells[max_derivations + 1] = {};
    type_desc type = {};
};

// Reads one declarator.  Its derivation bytes go into `derivations` from the
// specifier's side towards the name (byte 0 unused).  With an abstract
// target, a declarator without a name declares the target.  0 on success
// (declared_symbol is set), 1 when there is no declarator.
int read_declarator(declarator_buffer* buffer, symbol* abstract_target, type_desc* derivations,
                    int prototype_param);

// The declared type: the specifier's type with the derivations added, the
// specifier's cells (a typedef's) after the declarator's own.
void compose_type(const symbol* spec, const type_desc* derivations, declarator_buffer* buffer);

// Reads the declarators of one declaration, member declaration, enumerator
// list or parameter list and binds each.  For parameter lists (contexts 17
// and 47) the result is 1 when the list is a prototype; otherwise it is the
// running offset after the list (member offset, union size, next
// enumerator value).  Prototype parameters become nodes on the list given.
int32_t read_declarator_list(int context, symbol* spec, int32_t offset, node** head, node** tail);

}  // namespace pass1
