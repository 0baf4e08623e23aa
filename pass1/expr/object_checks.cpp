// The extended checks of objects reached through an expression (-wext):
// a constant index outside an array's declared bounds and a char index
// (bnd, chx), sizeof of a parameter declared as an array (sza), and the
// address of an automatic stored where it outlives the function (esc).
// Each is one function behind its switch, called where the parser builds
// the operator it looks at; none reads anything in #if.
#include "pass1/expr/object_checks.h"

#include "pass1/decl/symbols.h"
#include "pass1/expr/node.h"
#include "pass1/preproc/if_conditions.h"
#include "pass1/report/diagnostics.h"

namespace pass1 {

namespace {

bool is_int_constant(const node* n) { return n && (n->op == op_icon || n->op == op_lcon); }

// The value of an integer constant or of a negated one.
bool constant_index(const node* n, int64_t* v) {
    bool negated = n && n->op == op_neg;
    if (negated) n = n->Ntr1.tn;
    if (!is_int_constant(n)) return false;
    *v = negated ? negated_value(n->Ntr1.ival) : n->Ntr1.ival;
    return true;
}

// The name an array operand is known by: the object's name, a member's
// name, or for a row of a two-dimensional array the name of the whole.
const char* array_name(const node* n) {
    for (int depth = 0; n && depth < 64; depth++) {
        if (n->op == op_name || n->op == op_reg_name) return n->Ntr1.sym && n->Ntr1.sym->name ? n->Ntr1.sym->name : nullptr;
        if (n->op == op_indirect) {
            const node* below = n->Ntr1.tn;
            if (below && below->op == op_add && below->Ntr2.tn && below->Ntr2.tn->op == op_icon &&
                below->Ntr2.tn->Ntr3.text)
                return below->Ntr2.tn->Ntr3.text;  // s.a, p->a
            n = below;
        } else if (n->op == op_add || n->op == op_address) {
            n = n->Ntr1.tn;
        } else {
            return nullptr;
        }
    }
    return nullptr;
}

// A member array: s.a and p->a are read through the member's offset.
bool is_member_array(const node* n) {
    const node* below = n && n->op == op_indirect ? n->Ntr1.tn : nullptr;
    return below && below->op == op_add && below->Ntr2.tn && below->Ntr2.tn->op == op_icon &&
           below->Ntr2.tn->Ntr3.text;
}

bool is_automatic(const symbol* s) {
    return s && s->level > 0 && (s->kind == kind_auto || s->kind == kind_register);
}

// The automatic whose address a value is: &x, an automatic array that
// decayed, &a[i], &s.m.
const symbol* automatic_addressed(const node* n) {
    for (int depth = 0; n && n->op == op_address && depth < 64; depth++) {
        const node* object = n->Ntr1.tn;
        if (!object) return nullptr;
        if (object->op == op_name) return is_automatic(object->Ntr1.sym) ? object->Ntr1.sym : nullptr;
        if (object->op != op_indirect) return nullptr;
        n = object->Ntr1.tn;
        while (n && n->op == op_add) n = n->Ntr1.tn;
    }
    return nullptr;
}

// Whether an assignment's target outlives the function: a static or
// external object (or a part of one), or an object reached through a
// pointer that a parameter holds (*pp, p->m, p[i]).
bool outlives_function(const node* n) {
    int through_pointer = 0;
    for (int depth = 0; n && depth < 64; depth++) {
        switch (n->op) {
        case op_name: {
            const symbol* s = n->Ntr1.sym;
            if (!s) return false;
            if (through_pointer > 0) return (s->flags & sf_argument) != 0;
            return s->kind == kind_static || s->kind == kind_block_static || s->kind == kind_external ||
                   s->kind == kind_extern;
        }
        case op_indirect:
            through_pointer++;
            n = n->Ntr1.tn;
            break;
        case op_address:
            through_pointer--;
            n = n->Ntr1.tn;
            break;
        case op_add:
            n = n->Ntr1.tn;
            break;
        case op_bit_extract:
            n = n->Ntr1.tn;
            break;
        default:
            return false;
        }
    }
    return false;
}

}  // namespace

void subscript_checks(const node* array, const node* index, bool under_address) {
    if (if_eval.if_mode || !array || !index) return;
    if (warn_on(sw_chx) && (type_word(index->type) & 0x30F) == bt_char && !is_int_constant(index) &&
        (type_word(array->type) & tw_deriv) != 0)
        report(msg::char_used_as_index);
    if (!warn_on(sw_bnd) || (type_word(array->type) & tw_deriv) != tw_array || !array->deriv) return;
    int64_t v, bound = cell_dimension(array->deriv);
    if (bound <= 0 || !constant_index(index, &v)) return;
    // A last member of one element is the old way to declare a variable
    // tail (struct { int n; char data[1]; }), indexed past its end on purpose.
    if (bound == 1 && is_member_array(array)) return;
    // &a[n] is the address one past the end, which C lets a program form.
    if (v < 0 || v > bound || (v == bound && !under_address)) {
        const char* name = array_name(array);
        if (name) report(msg::index_out_of_bounds, long(v), name);
    }
}

void sizeof_parameter_check(const node* operand) {
    if (if_eval.if_mode || !operand || operand->op != op_name) return;
    const symbol* s = operand->Ntr1.sym;
    if (s && (s->flags & sf_array_parameter) && s->name) report(msg::sizeof_array_parameter, s->name);
}

void escape_check(const node* target, const node* value) {
    if (if_eval.if_mode || !target || !value) return;
    const symbol* local = automatic_addressed(value);
    if (local && local->name && outlives_function(target)) report(msg::local_address_escapes, local->name);
}

}  // namespace pass1
