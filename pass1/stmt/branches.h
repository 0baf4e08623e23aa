// The statements with a condition and a body: if, while, do, for and
// switch, each read after its keyword, and asm.
#pragma once

namespace pass1 {

struct node;

node* if_statement();
node* while_statement();
node* do_statement();
node* for_statement();
node* switch_statement();
node* asm_statement();

}  // namespace pass1
