// The walk over statements that have been read: evaluation-order checks of
// their expressions, the statement counters of the metrics, the switch case
// tables, and the release of the nodes.
#pragma once

namespace pass1 {

struct node;

// Walks a chain of statement nodes (through next) and releases them, except
// case and default nodes: their switch lists them and releases them once
// its table is built and its body walked.
void walk_stmts(node* list);

}  // namespace pass1
