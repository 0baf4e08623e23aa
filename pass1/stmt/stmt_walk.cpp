// The walk over statements read.  Each node gets the evaluation-order check
// of the expressions it holds (which also counts operators and operands for
// the metrics), the statement counters are raised, a switch gets its case
// table, and the nodes go back to the pool.  A label's statement is spliced
// into the walk in its place, so chains of labels cost no stack.  case and
// default nodes stay: their switch releases them through its case list
// once its table is built and its body walked.
#include "pass1/stmt/stmt_walk.h"

#include "pass1/decl/record_pools.h"
#include "pass1/expr/eval_order.h"
#include "pass1/expr/node.h"
#include "pass1/stmt/stmt_state.h"
#include "pass1/stmt/switch_table.h"

namespace pass1 {

namespace {

void check_expression(node* e) {
    if (!e) return;
    eval_check(e);
    node_release(e);
}

bool is_label_node(const node* n) {
    return n->op == st_label || n->op == st_case || n->op == st_default;
}

// The checks of one statement that is not a label; the node stays.
void walk_statement(node* n) {
    switch (n->op) {
    case st_empty:
    case st_break:
    case st_asm:
        break;
    case st_goto:
        stmt.gotos++;
        break;
    case st_continue:
        stmt.continues++;
        break;
    case st_return:
    case st_if:
        check_expression(n->Ntr1.tn);
        break;
    case st_while:
        stmt.loops++;
        check_expression(n->Ntr1.tn);
        break;
    case st_do:
        stmt.loops++;
        check_expression(n->Ntr2.tn);
        break;
    case st_for:
        stmt.loops++;
        check_expression(n->Ntr1.tn);
        check_expression(n->Ntr2.tn);
        if (node* step = n->Ntr3.tn) {
            check_expression(step->Ntr1.tn);
            node_release(step);
        }
        break;
    default:
        // An expression statement: the tree is the statement.
        eval_check(n);
        break;
    }
}

}  // namespace

void walk_stmts(node* list) {
    node* n = list;
    while (n) {
        node* next = n->next;
        if (n->op == st_switch) {
            walk_switch(n);
        } else if (is_label_node(n)) {
            node* labelled = n->Ntr2.tn;
            if (n->op == st_label) node_release(n);
            if (labelled) {
                node* tail = labelled;
                while (tail->next) tail = tail->next;
                tail->next = next;
                next = labelled;
            }
        } else {
            walk_statement(n);
            node_release(n);
        }
        n = next;
    }
}

}  // namespace pass1
