// Simplify: one bottom-up walk over a finished expression tree.  Name
// leaves become simplified leaves (class and address mode), symbols are
// marked used or assigned, "possibly used before definition" is reported,
// constant sub-expressions are folded, & over * and * over & cancel,
// constant displacements move into leaves, and every node gets a cost.
#pragma once

namespace pass1 {

struct node;
struct type_desc;
struct deriv_cell;
struct strct;

// Classes (bits 0-3) and address modes (bits 4-5) of a simplified leaf.
constexpr int leaf_register = 1;
constexpr int leaf_auto = 2;
constexpr int leaf_file_static = 3;
constexpr int leaf_extern = 5;
constexpr int leaf_block_static = 7;  // also string literals
constexpr int mode_value = 0x00;
constexpr int mode_indirect = 0x10;
constexpr int mode_displaced = 0x20;
constexpr int mode_address = 0x30;
constexpr int leaf_class_mask = 0x0F;
constexpr int leaf_mode_mask = 0x30;

// A simplified leaf of class register holding a value of the given type:
// what an argument or a returned value is assigned to when it is checked
// as an assignment.
node* make_register_leaf(const type_desc& type, deriv_cell* deriv, struct strct* st);

// 1 when the node was replaced by a leaf or constant, else 0.  cost is 1
// for a whole expression or a left operand, 0 for a right operand.
int simplify(node* n, int cost);

// The value of an initializer of a static or external object must be a
// constant or an address; "illegal initialisation" otherwise.  The tree is
// then checked for evaluation order and released.
void init_value_check(node* n);

}  // namespace pass1
