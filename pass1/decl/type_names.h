// Type names: the type of a cast or of sizeof.
#pragma once

namespace pass1 {

struct node;

// Reads a type name after '(' (specifiers and an abstract declarator) into
// a node of code op_type_name whose Ntr1 holds the type's symbol record.
node* read_type_name();

}  // namespace pass1
