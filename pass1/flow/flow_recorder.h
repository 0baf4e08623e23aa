// The recorder the statement and declaration parsers call as they read a
// function body: it builds the body's control-flow graph (blocks, and
// edges for if/else, loops, switch, break, continue, goto, labels, return
// and calls that do not return) and translates each expression tree, before
// simplify rewrites it, into the flow's own compact form.  At the end of
// the body end_flow_function runs the path checks and releases it all.
// Nothing is recorded unless a path check is on.
#pragma once
#include <cstdint>

namespace pass1 {

struct node;
struct symbol;

void start_flow_function();
void end_flow_function();
void give_up_flow();                  // asm and the like: the function is not followed

void flow_local(symbol* s);           // an automatic object declared in the body
void flow_expression(node* e);        // an expression statement
void flow_initialisation(node* e);    // the assignment of an automatic object's initialiser
void flow_condition(node* e);         // the condition of the statement being read
void flow_explicit_cast(const node* conversion);  // a conversion a cast wrote

void flow_if_then();                  // after the condition: the then branch begins
void flow_if_else();
void flow_if_end();
void flow_while_begin();              // after the condition
void flow_do_begin();                 // before the body
void flow_do_end(node* cond);         // the condition after the body
void flow_for_part(int part, node* e);// init, condition, step; before the body
void flow_for_begin();
void flow_loop_end();                 // the body of a while or for ended
void flow_switch_begin();             // after the switch expression
void flow_case(int32_t value);
void flow_default();
void flow_switch_end();
void flow_break();
void flow_continue();
void flow_return(node* value);        // value may be null
void flow_goto(const symbol* label);
void flow_label(const symbol* label);

}  // namespace pass1
