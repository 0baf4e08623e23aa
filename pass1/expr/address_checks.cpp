// Addresses, indirection, members and the decays of array and function
// operands.
//
// A member access is no node of its own: s.m is (&s)->m, and p->m is built
// as *(p + offset of m) with p re-typed as a pointer to m's type, so that
// simplify can fold the offset into a displaced leaf.  A bit-field member is
// read through a bit-field extract node over that indirection.
#include "pass1/decl/record_pools.h"
#include "pass1/decl/symbols.h"
#include "pass1/report/diagnostics.h"
#include "pass1/expr/node.h"
#include "pass1/expr/operand_stack.h"
#include "pass1/expr/operator_checks.h"

namespace pass1 {

namespace {

bool is_type_name(const node* n) { return n->op == op_type_name; }
bool is_member_leaf(const node* n) {
    return (n->op == op_name || n->op == op_reg_name) && n->Ntr1.sym &&
           n->Ntr1.sym->kind == kind_member;
}

// After an array node lost its array derivation, the nodes of the access
// chain below it follow: the operand of an indirection becomes a pointer to
// the new type, and so does the pointer side of an addition.
void retype_chain(node* n, const type_desc& t, deriv_cell* deriv) {
    n->type = t;
    n->deriv = deriv;
    node* below = nullptr;
    if (n->op == op_indirect) below = n->Ntr1.tn;
    if (!below) return;
    type_desc pointer = t;
    add_derivation(pointer, 0);
    for (int depth = 0; below && depth < 64; depth++) {
        below->type = pointer;
        below->deriv = deriv;
        if (below->op != op_add) break;
        below = below->Ntr1.tn;
    }
}

}  // namespace

bool is_plain_struct(const node* n) {
    int w = type_word(n->type) & 0xFF0F;
    return w == bt_struct || w == bt_union;
}

node* decay_array(node* n) {
    if (!n || is_type_name(n) || is_member_leaf(n)) return n;
    if ((type_word(n->type) & tw_deriv) != tw_array) return n;
    type_desc element = n->type;
    outermost_removed(element);
    deriv_cell* deriv = n->deriv ? n->deriv + 1 : nullptr;
    retype_chain(n, element, deriv);
    build_address(n);
    return pop_operand();
}

node* decay_function(node* n) {
    if (!n || is_type_name(n)) return n;
    if ((type_word(n->type) & tw_deriv) != tw_function) return n;
    type_desc pointer = n->type;
    add_derivation(pointer, 0);
    node* a = make_node(op_address, pointer, n->deriv, n->strct, n, nullptr);
    a->sub = n->sub;
    return a;
}

void build_address(node* operand) {
    if (operand->op == op_name || operand->op == op_string || operand->op == op_indirect) {
        type_desc t = operand->type;
        add_derivation(t, 0);
        node* a = make_node(op_address, t, operand->deriv, operand->strct, operand, nullptr);
        a->sub = operand->sub;
        push_operand(a);
        return;
    }
    if (operand->op == op_reg_name) report(msg::cant_take_address_of_register);
    else report(msg::does_not_have_address);
    push_operand(operand);
}

void build_indirection(node* operand) {
    if ((type_word(operand->type) & tw_deriv) != tw_pointer) {
        report(msg::illegal_indirection);
        push_operand(operand);
        return;
    }
    type_desc t = operand->type;
    outermost_removed(t);
    push_operand(make_node(op_indirect, t, operand->deriv, operand->strct, operand, nullptr));
}

void build_member(int op, node* left, node* right) {
    const char* op_text = op == op_dot ? "." : "->";
    if (op == op_dot) {
        // A struct value that is no object (a call's result, an assignment,
        // a conditional) is read through itself taken as a pointer.
        bool addressable = left->op == op_name || left->op == op_string ||
                           left->op == op_indirect || left->op == op_reg_name;
        if (is_plain_struct(left) && !addressable) {
            add_derivation(left->type, 0);
        } else {
            build_address(left);
            left = pop_operand();
        }
    }
    bool right_is_name = right && (right->op == op_name || right->op == op_reg_name) &&
                         right->Ntr1.sym;
    if (right_is_name && type_word(right->type) == 0 && (right->Ntr1.sym->flags & sf_bit_field))
        set_type_word(right->type, bt_unsigned);
    int masked = type_word(left->type) & 0x30F;
    bool struct_pointer = (masked == 0x10A || masked == 0x10B) && (left->type.bytes[2] & 0x0F) == 0;
    if (!struct_pointer)
        report(op == op_dot ? msg::need_struct_name_before_dot : msg::need_struct_pointer_before_arrow);
    if (!right_is_name || right->Ntr1.sym->kind != kind_member) {
        report(msg::must_be_followed_by_member_name, op_text);
        node_release(right);
        push_operand(left);
        return;
    }
    symbol* member = right->Ntr1.sym;
    if (member->owner != left->strct) {
        symbol* m = member;
        while (m && m->owner != left->strct) m = (m->flags & sf_more_members) ? m->side_next : nullptr;
        if (m) member = m;
        else report(msg::not_a_member, member->name ? member->name : "");
    }
    type_desc member_type = member->type;
    if (type_word(member_type) == 0 && (member->flags & sf_bit_field))
        set_type_word(member_type, bt_unsigned);
    struct strct* member_strct = (member->flags & sf_bit_field) ? nullptr : member->strct;
    type_desc pointer = member_type;
    add_derivation(pointer, 0);
    left->type = pointer;
    left->deriv = member->deriv;
    left->strct = member_strct;
    node* offset = make_icon(uint16_t(member->value), bt_unsigned);
    offset->Ntr3.text = member->name;  // u.a and u.b of a union differ though their offsets do not
    node* sum = make_node(op_add, pointer, member->deriv, member_strct, left, offset);
    node_release(right);
    build_indirection(sum);
    if (member->flags & sf_bit_field) {
        node* access = pop_operand();
        type_desc u{};
        set_type_word(u, bt_unsigned);
        node* extract = make_node(op_bit_extract, u, nullptr, nullptr, access, nullptr);
        extract->Ntr2.ival = int32_t(uint16_t(member->bit_field.width)) |
                             int32_t(uint32_t(uint16_t(member->bit_field.position)) << 16);
        push_operand(extract);
    }
}

}  // namespace pass1
