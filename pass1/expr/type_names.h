// Type names inside expressions: the operand of a cast and of sizeof.
#pragma once

namespace pass1 {

struct node;

// Reads a type name (specifiers and an abstract declarator; the '(' before
// it is read, the ')' after it is left) into a node of code op_type_name
// that carries the type and holds the type's symbol record in Ntr1.
node* read_type_name();

}  // namespace pass1
