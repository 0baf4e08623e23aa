// The case table of a switch: label numbers for its cases, each case value
// checked against the range of the switch expression's type, the values
// sorted and duplicates reported.
#pragma once
#include <cstdint>

namespace pass1 {

struct node;

constexpr int switch_table_room = 512;

// Builds and examines the table of switch node n (expression, body, case
// list), walks the body and releases the node.
void walk_switch(node* n);

void reset_switch_table();

}  // namespace pass1
