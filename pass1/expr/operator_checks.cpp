// Operator checks.  build_op is called for every operator the parser
// reduces: it pops the operands, decays arrays and functions, applies the
// operator's own rules or the general path (lvalue, floating operands, enum
// mixing, structs, conversions, pointer compatibility, const), and pushes
// the result.  After an error the operand goes back on the stack unchanged
// or a node is built anyway, so the parser's stack stays consistent.
#include "pass1/expr/operator_checks.h"

#include "pass1/decl/record_pools.h"
#include "pass1/decl/symbols.h"
#include "pass1/report/diagnostics.h"
#include "pass1/expr/call_checks.h"
#include "pass1/expr/conversions.h"
#include "pass1/expr/eval_order.h"
#include "pass1/expr/node.h"
#include "pass1/expr/object_checks.h"
#include "pass1/expr/operand_stack.h"
#include "pass1/flow/flow_recorder.h"
#include "pass1/preproc/if_conditions.h"

namespace pass1 {

namespace {

bool is_int_constant(const node* n) { return n && (n->op == op_icon || n->op == op_lcon); }
// Mask 0xFF0F drops bits 4-7, where a plain type's const sits, and keeps the whole high byte. A
// const enum therefore still counts, but a pointer to an enum or an array of enums does not.
bool is_enum(const type_desc& t) { return (type_word(t) & 0xFF0F) == bt_enum; }
bool is_plain_struct_type(const type_desc& t) {
    int w = type_word(t) & 0xFF0F;
    return w == bt_struct || w == bt_union;
}
bool is_comparison(int op) { return (op_attr[op] & oa_compare) != 0; }
bool is_assignment(int op) { return (op_attr[op] & oa_assign) != 0; }
bool is_pointer(const type_desc& t) { return (type_word(t) & tw_deriv) == tw_pointer; }
bool is_void_pointer(const type_desc& t) { return (type_word(t) & 0x3F0F) == tw_void_pointer; }

// An all-zero descriptor is plain int: base code 0 has the rank of int in format_rank.
type_desc int_type() { return type_desc{}; }

// Array and function operands decay to pointers; nothing else changes, so
// most operands skip the decays.
bool decays(const node* n) {
    int outer = type_word(n->type) & tw_deriv;
    return outer == tw_array || outer == tw_function;
}

// Gives an empty string when the structure, its tag or the tag's name is missing, so the text
// passed to a message is never null.
const char* tag_name(const struct strct* st) {
    return st && st->tag && st->tag->name ? st->tag->name : "";
}

// A bit-field extract is judged by the object it reads from, so a field of a named struct or of a
// dereferenced pointer can be assigned to.
bool is_lvalue(const node* n) {
    if (n->op == op_bit_extract) n = n->Ntr1.tn;
    if (!n) return false;
    return n->op == op_name || n->op == op_string || n->op == op_reg_name ||
           n->op == op_simple_leaf || n->op == op_indirect;
}

// The word for the enum messages by operator.
const char* enum_context_word(int op) {
    // The words sit at fixed positions in the message catalogue, so entries 174 to 176 must stay
    // in step with it. Any operator other than = and : gets entry 176, the one for comparisons.
    int entry = op == op_assign ? 174 : op == op_colon ? 175 : 176;
    return message_catalogue[entry].text;
}
const char* constant_enum_word(int op) {
    return op == op_assign ? "assigned to" : op == op_colon ? "used with" : "compared with";
}

// A constant with a strct came from an enumerator and must belong to this very enum. One without
// is a bare number and is reported whatever its value, even if an enumerator has that value.
void enumerator_against(const node* constant, const struct strct* enum_strct, int op) {
    if (constant->strct) {
        if (constant->strct != enum_strct)
            report(msg::enumerator_not_in_enum, constant->Ntr3.text ? constant->Ntr3.text : "",
                   tag_name(enum_strct));
    } else {
        report(msg::constant_enum, constant_enum_word(op), tag_name(enum_strct));
    }
}

// With the enum warnings off, the extended check of `e = 7;`: a constant
// that is the value of none of the enum's enumerators.  (With them on,
// every plain constant assigned to an enum is reported already.)
void enum_value_check(int op, const node* l, const node* r, const type_desc& lt) {
    if (op != op_assign || !warn_on(sw_enr) || !is_enum(lt) || !l->strct || !l->strct->members) return;
    bool negated = r->op == op_neg;
    const node* c = negated ? r->Ntr1.tn : r;
    if (!is_int_constant(c) || c->strct) return;
    int64_t v = negated ? negated_value(c->Ntr1.ival) : c->Ntr1.ival;
    for (symbol** m = l->strct->members; *m; m++)
        if (*m != gap_marker && (*m)->value == v) return;
    report(msg::constant_not_enumerator, long(v), tag_name(l->strct));
}

void enum_checks(int op, const node* l, const node* r, const type_desc& lt, const type_desc& rt) {
    if (!warn_on(sw_enu)) {
        enum_value_check(op, l, r, lt);
        return;
    }
    if (op != op_assign && !is_comparison(op) && op != op_colon) return;
    bool le = is_enum(lt), re = is_enum(rt);
    if (le && re) {
        if (l->strct != r->strct) report(msg::different_enum_types, enum_context_word(op));
    } else if (le) {
        if (is_int_constant(r)) enumerator_against(r, l->strct, op);
        else if (op == op_assign) report(msg::value_not_enumeration, tag_name(l->strct));
    } else if (re && op != op_assign && is_int_constant(l)) {
        enumerator_against(l, r->strct, op);
    }
}

// The enum an operand belongs to: its type's, or an enumerator's own.
const struct strct* enum_of(const node* n, const type_desc& t) {
    if (is_enum(t) || (is_int_constant(n) && n->strct)) return n->strct;
    return nullptr;
}

// `c ? A : B` with both alternatives of one enum is of that enum.
bool alternatives_of_one_enum(const node* l, const node* r, const type_desc& lt,
                              const type_desc& rt) {
    const struct strct* e = enum_of(l, lt);
    return e && e == enum_of(r, rt);
}

// Both sides of a structure assignment: the same type bytes and strct.
bool same_structure(const node* l, const node* r) {
    // Structure identity is the strct record itself, so two tags with identical members are still
    // different types.
    if (l->strct != r->strct) return false;
    for (int i = 0; i < type_bytes; i++) {
        // The qualifiers of the objects themselves do not matter: a const
        // struct may be copied into a plain one, and a const one initialised.
        uint8_t mask = i == 0 ? uint8_t(~(tq_const | tq_volatile)) : 0xFF;
        if ((l->type.bytes[i] & mask) != (r->type.bytes[i] & mask)) return false;
        if (r->type.bytes[i] == 0 && i > 0) break;
    }
    return true;
}

// Mask 0xDFDE clears bits 0, 5 and 13. Bit 0 separates char from unsigned char: words 0x102 and
// 0x103 both become 0x102. It also merges other neighbours, such as short and unsigned short,
// hence the final test that the base is one of the char types.
bool differ_in_char_sign_only(const type_desc& a, const type_desc& b) {
    uint16_t wa = type_word(a) & 0xDFDE, wb = type_word(b) & 0xDFDE;
    bool rest_equal = a.bytes[2] == b.bytes[2] && a.bytes[3] == b.bytes[3];
    int base = a.bytes[0] & bt_mask;
    return wa == wb && rest_equal && (base == bt_char || base == bt_uchar);
}

void pointer_pair_checks(int op, const node* l, const node* r, const type_desc& lt,
                         const type_desc& rt) {
    if (op == op_add && is_void_pointer(lt) && is_void_pointer(rt)) return;
    if (op != op_sub && op != op_assign && op != op_colon && op != op_cast && !is_comparison(op)) {
        report(msg::illegal_use_of_pointer);
        return;
    }
    if (op == op_cast) return;
    typed_view a{l->deriv, &lt, l->strct}, b{r->deriv, &rt, r->strct};
    if (types_equal(a, b, 82)) return;
    if (op == op_sub) {
        if (differ_in_char_sign_only(lt, rt)) report(msg::mixing_signed_unsigned_char_pointers);
        else report(msg::pointer_minus_needs_same_type);
        return;
    }
    if (points_to_void(lt) || points_to_void(rt)) return;
    if (differ_in_char_sign_only(lt, rt)) report(msg::mixing_signed_unsigned_char_pointers);
    else report(msg::suspicious_pointer_conversion);
}

void const_checks(int op, const type_desc& lt, const type_desc& rt) {
    // An initialiser is the one place where a const object may receive its value.
    if (expr.in_initialiser) return;
    if (!(op >= op_pre_inc && op <= op_post_dec) && !is_assignment(op)) return;
    // For a plain object the const that matters is in byte 0. For a pointer, byte 0 describes what
    // it points to and byte 1 the pointer itself, so with `const char *p` the assignment `p = q`
    // is legal, but with `char *const p` it is reported.
    bool derived = (type_word(lt) & tw_deriv) != 0;
    if ((!derived && (lt.bytes[0] & 0xF0) == tq_const) ||
        (is_pointer(lt) && (lt.bytes[1] & tq_const))) {
        report(msg::assignment_to_const);
        return;
    }
    // Catches a const lost through assignment, as in `char *p; const char *q; p = q;`. A nonzero
    // byte 2 in the target type, meaning deeper derivation, skips the test.
    if (op == op_assign && is_pointer(lt) && lt.bytes[2] == 0 && is_pointer(rt) &&
        (rt.bytes[0] & tq_const) && !(lt.bytes[0] & tq_const))
        report(msg::const_violation_pointer_assignment);
}

// The names an operand of sizeof refers to count as used (`sizeof buf`
// uses buf), though the operand is never evaluated.
void mark_names_used(const node* n) {
    // Walks down the first operands in a loop and recurses only into second operands, so a long
    // left-leaning expression does not deepen the call stack.
    while (n && n->op < op_attr_count) {
        if (op_attr[n->op] & oa_leaf) {
            if ((n->op == op_name || n->op == op_reg_name) && n->Ntr1.sym)
                n->Ntr1.sym->flags |= sf_used;
            return;
        }
        if ((op_attr[n->op] & oa_binary) && n->op != op_bit_extract) mark_names_used(n->Ntr2.tn);
        n = n->Ntr1.tn;
    }
}

void build_sizeof(node* operand) {
    expr.sizeof_count++;
    if (warn_on(sw_sza)) sizeof_parameter_check(operand);
    int32_t size = type_size(operand);
    if (operand->op == op_type_name) {
        symbol_release(operand->Ntr1.sym);
    } else {
        // The operand is not evaluated: its tree is released without the
        // use checks of simplify.
        mark_names_used(operand);
        eval_check(operand);
    }
    node_release(operand);
    push_operand(make_icon(size, bt_unsigned));
}

void build_call(node* callee, node* args) {
    // Works on a copy of the type, so pointers to functions can be stripped here while the callee
    // node keeps its own type for the test of a direct call.
    type_desc t = callee->type;
    deriv_cell* deriv = callee->deriv;
    while ((type_word(t) & tw_deriv) == tw_pointer) outermost_removed(t);
    if ((type_word(t) & tw_deriv) != tw_function) {
        report(msg::call_of_non_function);
        node_release(args);
        push_operand(callee);
        return;
    }
    bool direct = (type_word(callee->type) & tw_deriv) == tw_function;
    // Only a lone argument is checked here; those in a list were checked by build_arg_separator
    // when their op_arg node was built.
    if (args && args->op != op_arg && is_plain_struct_type(args->type) && warn_on(sw_stv))
        report(msg::struct_passed_by_value);
    check_call(callee, args, deriv ? cell_params(deriv) : nullptr, direct);
    // Removing the function level leaves the return type, and deriv + 1 steps past the function's
    // own cell to those describing that return type.
    type_desc result = t;
    outermost_removed(result);
    push_operand(make_node(op_call, result, deriv ? deriv + 1 : nullptr, callee->strct, callee, args));
}

void build_conditional(node* cond, node* pair) {
    if (pair->op != op_colon) {
        report(msg::illegal_conditional_missing_colon);
        push_operand(make_node(op_question, pair->type, pair->deriv, pair->strct, cond, pair));
        return;
    }
    node* yes = pair->Ntr1.tn;
    node* no = pair->Ntr2.tn;
    // With three constants the choice is made now: `1 ? 2 : 3` becomes the constant 2. The result
    // is written into the condition's record, so the other three nodes can be released.
    if (is_int_constant(cond) && is_int_constant(yes) && is_int_constant(no)) {
        node* chosen = cond->Ntr1.ival ? yes : no;
        cond->op = chosen->op;
        cond->type = chosen->type;
        cond->strct = chosen->strct;
        cond->Ntr1 = chosen->Ntr1;
        // Ntr3 may hold the enumerator's name, which enumerator_against needs if the folded value
        // later meets an enum.
        cond->Ntr3 = chosen->Ntr3;
        node_release(yes);
        node_release(no);
        node_release(pair);
        push_operand(cond);
        return;
    }
    push_operand(make_node(op_question, pair->type, pair->deriv, pair->strct, cond, pair));
}

// A cast gives its operand exactly the type named: `(char *)p` with p a
// pointer to const is how a program says that it may write through it.
void build_cast_result(node* type_name, node* value) {
    if (is_int_constant(value) && is_long_long(value->type) != is_long_long(type_name->type)) [[unlikely]]
        value->Ntr1.ival = retyped_value(value->type, type_name->type, value->Ntr1.ival);
    value->type = type_name->type;
    value->deriv = type_name->deriv;
    value->strct = type_name->strct;
    value->sub = 0;
    if (value->op >= op_conv_first && value->op <= op_conv_last) flow_explicit_cast(value);
    // A cast in a condition computes as the target does: (int)65535u is -1.
    if (if_eval.if_mode && is_int_constant(value)) value->Ntr1.ival = value_in_type(value->type, value->Ntr1.ival);
    symbol_release(type_name->Ntr1.sym);
    node_release(type_name);
    push_operand(value);
}

// The checks and conversions every other operator goes through.
void general_path(int op, node* l, node* r, type_desc lt, type_desc rt) {
    int attr = op_attr[op];
    if ((attr & oa_lvalue) && !is_lvalue(l)) report(msg::lvalue_required);
    if ((attr & oa_left_integral) && is_floating_class(type_class(lt)))
        report(msg::illegal_operand_type);
    if ((attr & oa_right_integral) && r && is_floating_class(type_class(rt)))
        report(msg::illegal_operand_type);
    if (!(attr & oa_binary)) {
        push_operand(make_node(op, lt, l->deriv, l->strct, l, nullptr));
        return;
    }
    enum_checks(op, l, r, lt, rt);
    type_desc result = lt;
    bool convert_left = false;
    bool pointer_difference = false;
    if (is_plain_struct_type(lt) || is_plain_struct_type(rt)) {
        if (op == op_assign && is_plain_struct_type(lt) && is_plain_struct_type(rt)) {
            if (!same_structure(l, r)) report(msg::incompatible_structure_assignment);
        } else if (op != op_colon) {
            report(msg::illegal_structure_operation);
        }
        const_checks(op, lt, rt);
    } else {
        conversion_plan plan = decide_conversion(op, l, r, lt, rt);
        // Beside a long long the comparison is unsigned when the long
        // long is: it holds every value of the narrower operand.
        if (is_comparison(op) && op != op_eq && op != op_ne && op < op_ule &&
            (is_unsigned(lt) || is_unsigned(rt)) &&
            !(is_long_long(lt) != is_long_long(rt) && !is_unsigned(plan.result)))
            op += 4;
        if (plan.code == cv_pointer_pointer) {
            pointer_pair_checks(op, l, r, lt, rt);
            if (op == op_sub) {
                plan.result = type_desc{};
                set_type_word(plan.result, bt_long);
                pointer_difference = true;
            }
            plan.code = cv_none;
        }
        const_checks(op, lt, rt);
        apply_conversion(op, plan, l, r);
        result = plan.result;
        convert_left = plan.convert_left;
        if (is_comparison(op)) result = int_type();
        if (op == op_colon && alternatives_of_one_enum(l, r, lt, rt)) {
            result = type_desc{};
            set_type_word(result, bt_enum);
        }
    }
    if (op == op_cast) {
        build_cast_result(l, r);
        return;
    }
    const node* source = convert_left ? r : l;
    node* n = make_node(op, result, source->deriv, source->strct, l, r);
    if (pointer_difference) {
        // The difference of near or far pointers is an int, that of huge
        // pointers a long (the DOS compilers' ptrdiff_t).
        type_desc difference{};
        bool huge = (lt.bytes[1] & dist_mask) == dist_huge;
        set_type_word(difference, huge ? bt_long : bt_int);
        n->deriv = nullptr;
        n->strct = nullptr;
        bool char_pointer = type_word(lt) == 0x102 && lt.bytes[2] == 0 && lt.bytes[3] == 0;
        if (!char_pointer) n = make_conv(n, difference, cv_pointer_pointer, element_size(l));
        else n->type = difference;
    }
    push_operand(n);
}

void build_arg_separator(node* l, node* r) {
    if (warn_on(sw_stv)) {
        if (is_plain_struct_type(l->type)) report(msg::struct_passed_by_value);
        if (is_plain_struct_type(r->type)) report(msg::struct_passed_by_value);
    }
    // The separator node is typed int, so a struct inside the list built so far is not reported
    // again when the next argument is joined.
    push_operand(make_node(op_arg, int_type(), nullptr, nullptr, l, r));
}

// The extended operator checks (-wext), each behind its own switch.

// The spelling of an operator in the precedence and identical-operand
// messages.
const char* op_spelling(int op) {
    switch (op) {
    case op_add: return "+";
    case op_sub: return "-";
    case op_div: return "/";
    case op_mod: return "%";
    case op_shl: return "<<";
    case op_shr: return ">>";
    case op_and: return "&";
    case op_or: return "|";
    case op_xor: return "^";
    case op_andand: return "&&";
    case op_oror: return "||";
    case op_eq: return "==";
    case op_ne: return "!=";
    case op_lt: return "<";
    case op_le: return "<=";
    case op_gt: return ">";
    case op_ge: return ">=";
    case op_not: return "!";
    case op_assign: return "=";
    case op_colon: return "?:";
    default: return "";
    }
}

bool bare(const node* n) { return n && n->parens == 0; }
bool bare_comparison(const node* n) { return bare(n) && n->op >= op_eq && n->op <= op_ugt; }
bool is_additive(const node* n) { return bare(n) && (n->op == op_add || n->op == op_sub); }
// Truth values: what `!x == y` may fairly compare with.
bool is_truth_value(const node* n) {
    if (is_int_constant(n)) return n->Ntr1.ival == 0 || n->Ntr1.ival == 1;
    return n->op == op_not || n->op == op_andand || n->op == op_oror || (n->op >= op_eq && n->op <= op_ugt);
}
bool both_constant(const node* n) { return is_int_constant(n->Ntr1.tn) && is_int_constant(n->Ntr2.tn); }

// x & y == z, a << b + c, !x == y: the operator written first binds less
// tightly than it looks.  `a < b & c < d` combines two truth values as
// meant.  A comparison of two constants folds, and in a condition the
// constant-condition warning reports it already.
void precedence_checks(int op, const node* l, const node* r) {
    if (op == op_and || op == op_or || op == op_xor) {
        const node* inner = bare_comparison(r) ? r : bare_comparison(l) ? l : nullptr;
        const node* other = inner == r ? l : r;
        if (inner && !both_constant(inner) && !is_truth_value(other))
            report(msg::precedence_trap, op_spelling(inner->op), op_spelling(op));
    } else if (op == op_shl || op == op_shr) {
        const node* inner = is_additive(r) ? r : is_additive(l) ? l : nullptr;
        if (inner) report(msg::precedence_trap, op_spelling(inner->op), op_spelling(op));
    } else if (op >= op_eq && op <= op_gt) {
        if (bare(l) && l->op == op_not && !is_truth_value(r))
            report(msg::precedence_trap, "!", op_spelling(op));
    }
}

// Two operand trees that compute the same value with no side effect.
bool same_tree(const node* a, const node* b, int depth) {
    if (!a || !b) return a == b;
    if (a->op != b->op || depth > 64 || a->op >= op_attr_count) return false;
    if (type_word(a->type) != type_word(b->type) || (a->type.bytes[0] & tq_volatile)) return false;
    switch (a->op) {
    case op_name: case op_reg_name: return a->Ntr1.sym == b->Ntr1.sym;
    case op_icon: case op_lcon:  // Ntr3: the member a member offset stands for
        return a->Ntr1.ival == b->Ntr1.ival && a->Ntr3.text == b->Ntr3.text;
    case op_call: case op_pre_inc: case op_pre_dec: case op_post_inc: case op_post_dec:
        return false;
    case op_bit_extract:
        return a->Ntr2.ival == b->Ntr2.ival && same_tree(a->Ntr1.tn, b->Ntr1.tn, depth + 1);
    default: break;
    }
    int attr = op_attr[a->op];
    if ((attr & oa_leaf) || (attr & oa_assign)) return false;
    if (!same_tree(a->Ntr1.tn, b->Ntr1.tn, depth + 1)) return false;
    return !(attr & oa_binary) || same_tree(a->Ntr2.tn, b->Ntr2.tn, depth + 1);
}

// Whether a tree reads an object: `4 - 4` out of a macro is no slip.
bool reads_object(const node* n, int depth) {
    if (!n || depth > 64 || n->op >= op_attr_count) return false;
    if (n->op == op_name || n->op == op_reg_name) return true;
    int attr = op_attr[n->op];
    if (attr & oa_leaf) return false;
    if (reads_object(n->Ntr1.tn, depth + 1)) return true;
    return (attr & oa_binary) && n->op != op_bit_extract && reads_object(n->Ntr2.tn, depth + 1);
}

// x = x, x - x, x == x, a[i] = a[i], c ? y : y.  A floating x != x is the
// test for a NaN and stays silent.
void identical_operand_check(int op, const node* l, const node* r) {
    if (l->op != r->op) return;
    switch (op) {
    case op_sub: case op_div: case op_mod: case op_and: case op_or: case op_xor:
    case op_andand: case op_oror: case op_assign: case op_colon:
        break;
    case op_eq: case op_ne: case op_lt: case op_le: case op_gt: case op_ge:
        if (is_floating_class(type_class(l->type))) return;
        break;
    default:
        return;
    }
    if (same_tree(l, r, 0) && reads_object(l, 0)) report(msg::identical_operands, op_spelling(op));
}

// The function a decayed or bare function designator names, or null.
const symbol* function_named(const node* n) {
    if (n && n->op == op_address) n = n->Ntr1.tn;
    if (!n || n->op != op_name || !n->Ntr1.sym) return nullptr;
    return (type_word(n->type) & tw_deriv) == tw_function ? n->Ntr1.sym : nullptr;
}
bool null_constant(const node* n) { return is_int_constant(n) && n->Ntr1.ival == 0; }

void report_function_address(const symbol* f) {
    report(msg::function_address_never_zero, f->name ? f->name : "");
}

// f == 0, f != NULL, !f, f && x, f ? a : b: a function's address is never 0.
void function_address_check(int op, const node* l, const node* r) {
    const symbol* f = nullptr;
    if (op == op_eq || op == op_ne) {
        if (null_constant(r)) f = function_named(l);
        else if (null_constant(l)) f = function_named(r);
    } else if (op == op_not || op == op_question) {
        f = function_named(l);
    } else if (op == op_andand || op == op_oror) {
        f = function_named(l);
        if (!f) f = function_named(r);
    }
    if (f) report_function_address(f);
}

// The integer types by base code, for the sign checks: the range of the
// type's values and the type an operand of it has after the integral
// promotions (int 16 bits, long 32; unsigned short promotes to unsigned).
struct integer_range {
    int64_t low, high;
    int promoted;  // bt_int, bt_unsigned, bt_long or bt_ulong; -1 for no integer type
    const char* name;
};
constexpr integer_range integer_ranges[16] = {
    {-32768, 32767, bt_int, "int"},          {0, 65535, bt_unsigned, "unsigned int"},
    {-128, 127, bt_int, "char"},             {0, 255, bt_int, "unsigned char"},
    {-32768, 32767, bt_int, "short"},        {0, 65535, bt_unsigned, "unsigned short"},
    {INT32_MIN, INT32_MAX, bt_long, "long"}, {0, UINT32_MAX, bt_ulong, "unsigned long"},
    {0, 0, -1, ""}, {0, 0, -1, ""}, {0, 0, -1, ""}, {0, 0, -1, ""}, {0, 0, -1, ""},
    {-32768, 32767, bt_int, "int"},  // enum
    {0, 0, -1, ""}, {0, 0, -1, ""},
};

// The range entry of an operand's integer type, or null (pointers,
// floating, structures).
const integer_range* range_of(const type_desc& t) {
    uint16_t w = type_word(t) & ~0xF0;
    if (w >= 0x100) return nullptr;
    const integer_range* r = &integer_ranges[w & bt_mask];
    return r->promoted >= 0 ? r : nullptr;
}

// The value of an integer constant operand as its type reads it, a unary
// minus in front taken in: true when n is one.  *written_negative tells a
// minus sign written in front of it, whose result is signed; a character
// constant such as '\xfa' or a cast (unsigned)-1 is none.
bool constant_operand(const node* n, int64_t* v, bool* written_negative = nullptr) {
    bool negated = n->op == op_neg;
    const node* c = negated ? n->Ntr1.tn : n;
    if (!c || !is_int_constant(c)) return false;
    const integer_range* r = range_of(n->type);
    const integer_range* cr = range_of(c->type);
    if (!r || !cr) return false;
    int64_t x = c->Ntr1.ival;
    if (cr->promoted == bt_unsigned) x = uint16_t(x);
    else if (cr->promoted == bt_ulong) x = uint32_t(x);
    if (negated) x = -x;
    if (r->promoted == bt_unsigned) x = uint16_t(x);
    else if (r->promoted == bt_ulong) x = uint32_t(x);
    *v = x;
    if (written_negative) *written_negative = negated && x < 0;
    return true;
}

// Whether the comparison of operands of these promoted types is made in
// an unsigned type by the usual conversions (long holds every unsigned int).
bool compared_unsigned(int a, int b) {
    if (a == bt_ulong || b == bt_ulong) return true;
    if (a == bt_long || b == bt_long) return false;
    return a == bt_unsigned || b == bt_unsigned;
}

// A tree of integer constants and operators over them, such as
// 0xFFFF - 512: folded later to a value known now.
bool constant_tree(const node* n, int depth) {
    if (!n || depth > 16) return false;
    if (is_int_constant(n)) return true;
    switch (n->op) {
    case op_add: case op_sub: case op_mul: case op_div: case op_mod:
    case op_and: case op_or: case op_xor: case op_shl: case op_shr:
        return constant_tree(n->Ntr1.tn, depth + 1) && constant_tree(n->Ntr2.tn, depth + 1);
    case op_neg: case op_compl: case op_cast:
        return constant_tree(n->Ntr1.tn, depth + 1);
    default:
        return n->op >= op_conv_first && n->op <= op_conv_last && constant_tree(n->Ntr1.tn, depth + 1);
    }
}

// A signed operand whose value cannot be negative: an unsigned value
// converted, masked by a non-negative constant, or an expression of
// constants (whose negative values are not this check's).
bool never_negative(const node* n) {
    if (constant_tree(n, 0)) return true;
    if (n->op >= op_conv_first && n->op <= op_conv_last && n->Ntr1.tn) n = n->Ntr1.tn;
    if (n->op == op_cast && n->Ntr1.tn) n = n->Ntr1.tn;
    const integer_range* r = range_of(n->type);
    if (r && r->low >= 0) return true;
    int64_t v;
    if (n->op == op_and && n->Ntr2.tn)
        return (constant_operand(n->Ntr2.tn, &v) && v >= 0) || (constant_operand(n->Ntr1.tn, &v) && v >= 0);
    return false;
}

// x < c, c >= x and the like, always true (1) or false (0) for every x in
// [low, high], or -1.  The constant is on the right when const_right.
int comparison_by_range(int op, int64_t low, int64_t high, int64_t c, bool const_right) {
    if (!const_right) {
        // c < x is x > c, c <= x is x >= c.
        switch (op) {
        case op_lt: op = op_gt; break;
        case op_le: op = op_ge; break;
        case op_gt: op = op_lt; break;
        case op_ge: op = op_le; break;
        default: break;
        }
    }
    switch (op) {
    case op_lt: return high < c ? 1 : low >= c ? 0 : -1;
    case op_le: return high <= c ? 1 : low > c ? 0 : -1;
    case op_gt: return low > c ? 1 : high <= c ? 0 : -1;
    case op_ge: return low >= c ? 1 : high < c ? 0 : -1;
    case op_eq: return c < low || c > high ? 0 : -1;
    case op_ne: return c < low || c > high ? 1 : -1;
    default: return -1;
    }
}

// One operand of an assignment or comparison for the sign checks: its
// type's range, and its value when it is an integer constant.
struct sign_operand {
    const integer_range* range;
    bool constant;
    bool written_negative;  // a minus sign written in front of the constant
    int64_t value;
};

sign_operand sign_operand_of(const node* n) {
    sign_operand o{range_of(n->type), false, false, 0};
    if (o.range) o.constant = constant_operand(n, &o.value, &o.written_negative);
    return o;
}

bool is_signed_promoted(const integer_range* r) { return r->promoted == bt_int || r->promoted == bt_long; }

// u = -1: a negative constant that becomes a large unsigned value.  One
// that the object holds as no signed value either is the narrowing check's.
void negative_assignment_check(const sign_operand& l, const sign_operand& r) {
    if (r.written_negative && !l.constant && l.range->low >= 0 && r.value >= -(l.range->high / 2 + 1))
        report(msg::negative_to_unsigned, long(r.value), "assigned to");
}

// i < u: a signed operand that may be negative, compared in an unsigned
// type; equality is let go, as it holds for the same bits either way.
void signed_comparison_check(int op, const node* l, const node* r, const sign_operand& lo,
                             const sign_operand& ro) {
    if (op == op_eq || op == op_ne || !compared_unsigned(lo.range->promoted, ro.range->promoted)) return;
    bool l_signed = is_signed_promoted(lo.range);
    if (l_signed == is_signed_promoted(ro.range) || never_negative(l_signed ? l : r)) return;
    report(msg::signed_compared_unsigned, op_spelling(op));
}

// u == -1 in an unsigned type, uc < 256 or sc > 200 decided by the range of
// the other operand's type.  An unsigned object against 0 is the specified
// unsigned comparison.
void constant_comparison_check(int op, const sign_operand& lo, const sign_operand& ro) {
    const sign_operand& k = lo.constant ? lo : ro;
    const integer_range* object = lo.constant ? ro.range : lo.range;
    if (compared_unsigned(lo.range->promoted, ro.range->promoted)) {
        if (k.written_negative && warn_on(sw_neg)) report(msg::negative_to_unsigned, long(k.value), "compared with");
        return;
    }
    if (!warn_on(sw_rng) || (object->low == 0 && k.value == 0)) return;
    int always = comparison_by_range(op, object->low, object->high, k.value, ro.constant);
    if (always >= 0) report(msg::comparison_by_range, always ? "true" : "false", object->name);
}

// The sign checks of an assignment or comparison of integer operands.
void sign_checks(int op, const node* l, const node* r) {
    sign_operand lo = sign_operand_of(l), ro = sign_operand_of(r);
    if (!lo.range || !ro.range) return;
    if (op == op_assign) {
        if (warn_on(sw_neg)) negative_assignment_check(lo, ro);
    } else if (!lo.constant && !ro.constant) {
        if (warn_on(sw_sgn)) signed_comparison_check(op, l, r, lo, ro);
    } else if (lo.constant != ro.constant) {
        constant_comparison_check(op, lo, ro);
    }
}

// The extended checks of one operator and its operands, as the parser
// built them (before conversions).
void extended_checks(int op, const node* l, const node* r) {
    bool prc = warn_on(sw_prc), idn = warn_on(sw_idn), fad = warn_on(sw_fad), esc = warn_on(sw_esc);
    bool sign = warn_on(sw_sgn) || warn_on(sw_neg) || warn_on(sw_rng);
    if (!(prc | idn | fad | sign | esc) || if_eval.if_mode) return;
    if (esc && op == op_assign) escape_check(l, r);
    if (r && prc) precedence_checks(op, l, r);
    if (r && idn) identical_operand_check(op, l, r);
    if (fad) function_address_check(op, l, r);
    if (r && sign && (op == op_assign || is_comparison(op))) sign_checks(op, l, r);
}

}  // namespace

void condition_checks(const node* cond, int own_parens) {
    if (!cond) return;
    if (warn_on(sw_asc) && cond->op == op_assign && cond->parens <= own_parens)
        report(msg::assignment_as_condition);
    if (warn_on(sw_fad)) {
        if (const symbol* f = function_named(cond)) report_function_address(f);
    }
}

void build_op(int op) {
    if (op == op_subscript) {
        build_op(op_add);
        build_op(op_indirect);
        return;
    }
    if (op < 0 || op >= op_attr_count) return;
    bool binary = (op_attr[op] & oa_binary) != 0;
    node* r = nullptr;
    if (binary) {
        r = pop_operand();
        if (r && decays(r) && op != op_dot && op != op_arrow) r = decay_function(decay_array(r));
        if (!r && op != op_call) return;
    }
    node* l = pop_operand();
    if (!l) {
        // Keep what was there: the stack stays as the parser expects.
        if (r) push_operand(r);
        return;
    }
    if (decays(l)) {
        if (op != op_address && op != op_sizeof) l = decay_array(l);
        if (op != op_address && op != op_call && op != op_sizeof) l = decay_function(l);
    }
    extended_checks(op, l, r);
    type_desc lt = l->type;
    type_desc rt = r ? r->type : type_desc{};
    switch (op) {
    case op_sizeof:
        build_sizeof(l);
        return;
    case op_arg:
        build_arg_separator(l, r);
        return;
    case op_cast: {
        int outer = type_word(lt) & tw_deriv;
        if (outer == tw_function || outer == tw_array) report(msg::cant_cast_to_function_or_array);
        else if (is_plain_struct_type(lt)) report(msg::cant_cast_to_union_or_structure);
        general_path(op, l, r, lt, rt);
        return;
    }
    case op_address:
        build_address(l);
        return;
    case op_indirect:
        build_indirection(l);
        return;
    case op_dot:
    case op_arrow:
        build_member(op, l, r);
        return;
    case op_andand:
    case op_oror:
        push_operand(make_node(op, int_type(), nullptr, nullptr, l, r));
        return;
    case op_comma:
        push_operand(make_node(op, rt, r->deriv, r->strct, l, r));
        return;
    case op_question:
        build_conditional(l, r);
        return;
    case op_call:
        build_call(l, r);
        return;
    case op_not:
        general_path(op, l, r, int_type(), rt);
        return;
    default:
        general_path(op, l, r, lt, rt);
        return;
    }
}

}  // namespace pass1
