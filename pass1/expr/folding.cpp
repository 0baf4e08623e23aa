// Constant folding of two-operand operators (called by simplify once both
// operands are simplified).
//
// Integer constants hold 32-bit values, a long long (-A99) 64.  int and
// long results are computed in 32 bits with wrap-around; the unsigned forms
// of division, remainder, right shift and the relational operators work on
// the 16-bit value for unsigned int, short and char and on the 32-bit value
// for unsigned long and pointers, as the target does.  Where an operand is a
// long long the pair is computed in 64 bits (fold_long_long).  All wrapping
// arithmetic is done in uint32_t or uint64_t so that no input is undefined
// behaviour here.
#include "pass1/expr/folding.h"

#include "pass1/decl/record_pools.h"
#include "pass1/report/diagnostics.h"
#include "pass1/expr/conversions.h"
#include "pass1/expr/expr_state.h"
#include "pass1/expr/node.h"
#include "pass1/preproc/if_conditions.h"

namespace pass1 {

// Rows: + - * / /u % %u >> << & | ^ && || and the unsigned <= < >= >.
// Columns: the constant's class as left operand (0-4), as right (5-9).
const int8_t cantab[18][10] = {
    {0, 5, 0, 0, 0, 0, 4, 0, 0, 0},      // +
    {0, 0, 0, 0, 0, 0, 4, 0, 0, 0},      // -
    {7, 1, 5, 11, 0, 6, 1, 4, 10, 0},    // *
    {0, 1, 0, 0, 0, 6, 16, 4, 0, 0},     // /
    {0, 1, 0, 0, 0, 0, 16, 4, 0, 0},     // / unsigned
    {0, 1, 0, 0, 0, 0, 16, 0, 0, 0},     // %
    {0, 1, 0, 0, 0, 0, 16, 0, 0, 0},     // % unsigned
    {0, 1, 0, 0, 0, 0, 4, 0, 0, 0},      // >>
    {0, 1, 0, 0, 0, 0, 4, 0, 0, 0},      // <<
    {5, 1, 0, 0, 0, 4, 1, 0, 0, 0},      // &
    {3, 5, 0, 0, 0, 3, 4, 0, 0, 0},      // |
    {9, 5, 0, 0, 0, 8, 4, 0, 0, 0},      // ^
    {0, 1, 0, 0, 0, 0, 1, 0, 0, 0},      // &&
    {2, 5, 2, 2, 2, 2, 4, 2, 2, 2},      // ||
    {0, 15, 0, 0, 0, 0, 12, 0, 0, 0},    // unsigned <=
    {0, 13, 0, 0, 0, 0, 14, 0, 0, 0},    // unsigned <
    {0, 12, 0, 0, 0, 0, 15, 0, 0, 0},    // unsigned >=
    {0, 14, 0, 0, 0, 0, 13, 0, 0, 0},    // unsigned >
};

namespace {

// What cantab's numbers mean: a table entry is the position of an action here, so the order must
// match the table. For x * 2 the row is 2 and the column 3 + 5 = 8; the entry there is 10,
// fa_double_left. Left and right in the names say which operand survives.
enum fold_action {
    fa_none, fa_zero, fa_one, fa_minus_one, fa_left, fa_right, fa_negate_left,
    fa_negate_right, fa_complement_left, fa_complement_right, fa_double_left,
    fa_double_right, fa_to_eq, fa_to_ne, fa_const_zero, fa_const_one, fa_runtime_div_zero,
};

bool is_int_constant(const node* n) { return n->op == op_icon || n->op == op_lcon; }

// Wrap-around arithmetic goes through this pair: u() reduces modulo 2^32, so -1 becomes
// 4294967295, and s() brings the bits back as a signed value.
uint32_t u(int32_t v) { return static_cast<uint32_t>(v); }
int32_t s(uint32_t v) { return static_cast<int32_t>(v); }

// The unsigned operations use 16 bits unless the type is 32 bits wide.
bool is_wide(const type_desc& t) {
    int c = type_class(t);
    return c == tc_long || c == tc_pointer;
}
// With v = -1 the wide form gives 4294967295 and the narrow one 65535.
uint32_t unsigned_value(int32_t v, bool wide) { return wide ? u(v) : (u(v) & 0xFFFF); }

// The node takes over the contents of `from` (which is released); its own
// line stays.
void take_over(node* n, node* from) {
    int32_t line = n->line;
    *n = *from;
    n->line = line;
    // The copy brought the flag of `from` along; n stays in use whatever it was.
    n->freed = 0;
    from->freed = 0;
    node_release(from);
}

// A shallow copy: only the node itself is duplicated, so both nodes point to the same children.
// The copy keeps the line that node_new gave it.
node* copy_of(const node* n) {
    node* c = node_new();
    int32_t line = c->line;
    *c = *n;
    c->line = line;
    c->freed = 0;
    return c;
}

// Stores a computed value: an assignment assigns the constant, any other
// node becomes the constant.
void store_int(node* n, int64_t value, int cost) {
    if (op_attr[n->op] & oa_assign) {
        node_release(n->Ntr2.tn);
        if (is_floating_class(type_class(n->type))) {
            n->Ntr2.tn = make_fcon(double(value), type_word(n->type));
            n->Ntr2.tn->type = n->type;
        } else {
            n->Ntr2.tn = make_icon(value, 0);
            n->Ntr2.tn->type = n->type;
        }
        n->op = op_assign;
        return;
    }
    node_release(n->Ntr1.tn);
    node_release(n->Ntr2.tn);
    n->Ntr2.tn = nullptr;
    n->Ntr3.tn = nullptr;
    if (is_floating_class(type_class(n->type))) {
        n->op = op_fcon;
        n->Ntr1.fval = double(value);
    } else {
        n->op = op_icon;
        n->Ntr1.ival = value;
    }
    n->cost = int16_t(cost);
}

// Has no assignment branch, because fold_floating calls it just for the plain + - * /. The node
// keeps its type.
void store_double(node* n, double value, int cost) {
    node_release(n->Ntr1.tn);
    node_release(n->Ntr2.tn);
    n->Ntr2.tn = nullptr;
    n->op = op_fcon;
    n->Ntr1.fval = value;
    n->cost = int16_t(cost);
}

// Operand that is a constant or a leaf whose value needs no register
// work: the x in x * 2 that may become x + x.
bool cheap_float_operand(const node* n) {
    // Operands of other classes, double included, are refused, so their multiplication by 2 stays
    // as it is.
    if (type_class(n->type) != tc_float) return false;
    if (n->op == op_fcon || is_int_constant(n)) return true;
    if (n->op != op_simple_leaf) return false;
    int cls = n->sub & 0x0F;
    return cls == 1 || cls == 3 || cls == 5 || cls == 7 || (n->sub & 0x30) == 0x30;
}

// Applies the cantab identity for a node with exactly one constant operand, which bin_fold_node
// ensures. A result of 0 does not mean that n is unchanged: the doubling cases may rewrite it and
// still return 0.
int apply_one_constant(node* n, node* l, node* r, int cost) {
    int row = cantab_row(n);
    if (row < 0) return 0;
    bool left_constant = const_class(l) >= 0;
    // Right-hand constants use the second half of the row: the 0 in x - 0 has class 1, hence
    // column 6, which holds fa_left.
    int column = left_constant ? const_class(l) : const_class(r) + 5;
    int action = cantab[row][column];
    // The test relies on the numbering of the operators: a plain operator that reaches a case
    // using it must have a code below op_add_assign.
    bool assignment = n->op >= op_add_assign;
    switch (action) {
    case fa_none:
        return 0;
    case fa_zero: store_int(n, 0, cost); return 1;
    case fa_one: store_int(n, 1, cost); return 1;
    case fa_minus_one: store_int(n, -1, cost); return 1;
    case fa_left:
        node_release(r);
        take_over(n, l);
        return 1;
    case fa_right:
        node_release(l);
        take_over(n, r);
        return 1;
    case fa_negate_left:
    case fa_complement_left:
        // x *= -1 must still store into x, so it becomes a self-operator whose second operand is a
        // copy of the target. A plain x * -1 becomes the unary -x, with x already in Ntr1.
        if (assignment) {
            n->op = action == fa_negate_left ? op_negate_self : op_complement_self;
            node_release(r);
            n->Ntr2.tn = copy_of(l);
        } else {
            n->op = action == fa_negate_left ? op_neg : op_compl;
            node_release(r);
            n->Ntr2.tn = nullptr;
        }
        return 1;
    case fa_negate_right:
    case fa_complement_right:
        n->op = action == fa_negate_right ? op_neg : op_compl;
        node_release(l);
        // The surviving operand moves to Ntr1, where a unary operator has its operand. No
        // assignment form is needed, as a constant cannot be the target of one.
        n->Ntr1.tn = r;
        n->Ntr2.tn = nullptr;
        return 1;
    case fa_double_left:
        if (cheap_float_operand(l)) {
            node_release(r);
            // x * 2 becomes x + x, and x *= 2 becomes x += x. The second x is a copy, so that the
            // two sides are separate nodes.
            n->Ntr2.tn = copy_of(l);
            n->op = assignment ? op_add_assign : op_add;
            n->cost = l->cost;
        }
        return 0;
    case fa_double_right:
        if (cheap_float_operand(r)) {
            node_release(l);
            n->Ntr1.tn = copy_of(r);
            n->op = op_add;
            n->cost = r->cost;
        }
        return 0;
    case fa_to_eq:
    case fa_to_ne:
        // An unsigned value is never below 0, so x <= 0 holds just for x == 0, and x > 0 is the
        // same as x != 0. The operands stay in place.
        n->op = action == fa_to_eq ? op_eq : op_ne;
        report(msg::degenerate_unsigned_comparison);
        return 1;
    case fa_const_zero:
    case fa_const_one:
        // Here the other operand cannot matter: unsigned x >= 0 is 1 and x < 0 is 0, so the
        // comparison is replaced by that result.
        report(msg::constant_unsigned_comparison);
        store_int(n, action == fa_const_one ? 1 : 0, cost);
        return 1;
    case fa_runtime_div_zero:
        // The dividend is not constant, so the node is kept and nothing is folded. Operands that
        // are never evaluated get no report.
        if (expr.unevaluated_depth == 0) report(msg::runtime_division_by_zero);
        return 0;
    default:
        return 0;
    }
}

double float_value_of(const node* n) {
    // A constant operand beside a floating one may still be an integer node, so its value is
    // converted here.
    return n->op == op_fcon ? n->Ntr1.fval : double(n->Ntr1.ival);
}

int fold_floating(node* n, node* l, node* r, int cost) {
    double a = float_value_of(l), b = float_value_of(r);
    switch (n->op) {
    case op_add: store_double(n, a + b, cost); return 1;
    case op_sub: store_double(n, a - b, cost); return 1;
    case op_mul: store_double(n, a * b, cost); return 1;
    case op_div:
        // The node still folds, to 0.0, so that a constant remains after the report. The test also
        // catches negative zero.
        if (b == 0.0) {
            if (expr.unevaluated_depth == 0) report(msg::division_by_zero);
            store_double(n, 0.0, cost);
        } else {
            store_double(n, a / b, cost);
        }
        return 1;
    case op_eq: store_int(n, a == b, cost); return 1;
    case op_ne: store_int(n, a != b, cost); return 1;
    case op_le: store_int(n, a <= b, cost); return 1;
    case op_lt: store_int(n, a < b, cost); return 1;
    case op_ge: store_int(n, a >= b, cost); return 1;
    case op_gt: store_int(n, a > b, cost); return 1;
    // Operators without a case, such as && and the compound assignments, stay unfolded.
    default: return 0;
    }
}

// The extended checks of constants (-wext), where the code is evaluated:
// not in #if, not in the alternative a constant condition skips.
bool checks_constants() { return expr.unevaluated_depth == 0 && !if_eval.if_mode; }

// A constant shift count outside 0 .. width - 1 of the promoted left
// operand (16 bits for int and what promotes to it, 32 for long).
void shift_count_check(const node* n, const node* count) {
    if (!warn_on(sw_shc) || !checks_constants()) return;
    int32_t c = int32_t(count->Ntr1.ival);
    if (c < 0 && !is_unsigned(count->type)) {
        report(msg::shift_negative, long(c));
        return;
    }
    bool wide = is_wide(n->type);
    bool long_long = is_long_long(n->type);
    uint32_t width = long_long ? 64 : wide ? 32 : 16;
    uint32_t value = is_wide(count->type) ? u(c) : unsigned_value(c, false);
    if (value >= width)
        report(msg::shift_too_wide, long(value), long_long ? "long long" : wide ? "long" : "int");
}

// A signed int or long sum, difference or product of constants that the
// type does not hold (unsigned arithmetic wraps by definition).  An operand
// outside the type's signed range is a hex or octal constant such as
// 0x8000, which the target reads as unsigned: that arithmetic wraps too.
void overflow_check(const node* n, int32_t a, int32_t b) {
    if (!warn_on(sw_ovf) || (n->op != op_add && n->op != op_sub && n->op != op_mul)) return;
    if (!checks_constants() || is_unsigned(n->type)) return;
    bool wide = is_wide(n->type);
    int64_t low = wide ? INT32_MIN : -32768, high = wide ? INT32_MAX : 32767;
    int64_t x = a, y = b, v;
    if (x < low || x > high || y < low || y > high) return;
    switch (n->op) {
    case op_add: v = x + y; break;
    case op_sub: v = x - y; break;
    case op_mul: v = x * y; break;
    default: return;
    }
    if (v < low || v > high) report(msg::constant_overflow);
}

// The logical and signed relational operators over two signed values, as
// 0 or 1; shared by the 32-bit and the 64-bit folding.
template <typename T> int signed_test(int op, T a, T b) {
    switch (op) {
    case op_andand: return a && b;
    case op_oror: return a || b;
    case op_eq: return a == b;
    case op_ne: return a != b;
    case op_le: return a <= b;
    case op_lt: return a < b;
    case op_ge: return a >= b;
    default: return a > b;
    }
}

// Two constants where the result or an operand is a long long: computed in
// 64 bits, wrapping in uint64_t; a signed sum, difference or product the
// type does not hold is an overflow, as in 32 bits.
[[gnu::noinline, gnu::cold]] int fold_long_long(node* n, node* l, node* r, int cost) {
    uint64_t a = uint64_t(long_long_value(l->type, l->Ntr1.ival));
    uint64_t b = uint64_t(long_long_value(r->type, r->Ntr1.ival));
    int64_t sa = int64_t(a), sb = int64_t(b);
    bool uns = is_unsigned(n->type);
    unsigned count = unsigned(b & 0xFF);
    int64_t v, exact;
    bool overflow = false;
    switch (n->op) {
    case op_add: case op_add_assign:
        v = int64_t(a + b);
        overflow = __builtin_add_overflow(sa, sb, &exact);
        break;
    case op_sub: case op_sub_assign:
        v = int64_t(a - b);
        overflow = __builtin_sub_overflow(sa, sb, &exact);
        break;
    case op_mul: case op_mul_assign:
        v = int64_t(a * b);
        overflow = __builtin_mul_overflow(sa, sb, &exact);
        break;
    case op_and: case op_and_assign: v = int64_t(a & b); break;
    case op_or: case op_or_assign: v = int64_t(a | b); break;
    case op_xor: case op_xor_assign: v = int64_t(a ^ b); break;
    case op_div: case op_div_assign:
    case op_mod: case op_mod_assign: {
        bool div = n->op == op_div || n->op == op_div_assign;
        if (b == 0) {
            if (expr.unevaluated_depth == 0) report(msg::division_by_zero);
            v = 0;
        } else if (uns) {
            v = int64_t(div ? a / b : a % b);
        } else if (sb == -1) {
            v = div ? int64_t(0 - a) : 0;  // the quotient of the most negative value wraps
        } else {
            v = div ? sa / sb : sa % sb;
        }
        break;
    }
    case op_shr: case op_shr_assign:
        if (count >= 64) v = uns || sa >= 0 ? 0 : -1;
        else if (uns || sa >= 0) v = int64_t(a >> count);
        else v = int64_t(~(~a >> count));
        break;
    case op_shl: case op_shl_assign: v = count >= 64 ? 0 : int64_t(a << count); break;
    case op_andand: case op_oror: case op_eq: case op_ne:
    case op_le: case op_lt: case op_ge: case op_gt:
        v = signed_test(n->op, sa, sb);
        break;
    case op_ule: v = a <= b; break;
    case op_ult: v = a < b; break;
    case op_uge: v = a >= b; break;
    case op_ugt: v = a > b; break;
    default:
        return 0;
    }
    if (overflow && !uns && (n->op == op_add || n->op == op_sub || n->op == op_mul) &&
        warn_on(sw_ovf) && checks_constants())
        report(msg::constant_overflow);
    store_int(n, v, cost);
    return 1;
}

int fold_integers(node* n, node* l, node* r, int cost) {
    int32_t a = int32_t(l->Ntr1.ival), b = int32_t(r->Ntr1.ival);
    overflow_check(n, a, b);
    bool uns = is_unsigned(n->type);
    bool wide = is_wide(n->type);
    int count = int(u(b) & 0xFF);
    int32_t v;
    switch (n->op) {
    case op_add: case op_add_assign: v = s(u(a) + u(b)); break;
    case op_sub: case op_sub_assign: v = s(u(a) - u(b)); break;
    case op_mul: case op_mul_assign:
    case op_offset_char: case op_offset_short: case op_offset_int:
        v = s(u(a) * u(b));
        break;
    case op_and: case op_and_assign: v = a & b; break;
    case op_or: case op_or_assign: v = a | b; break;
    case op_xor: case op_xor_assign: v = a ^ b; break;
    case op_div: case op_div_assign:
    case op_mod: case op_mod_assign: {
        bool div = n->op == op_div || n->op == op_div_assign;
        if (b == 0) {
            if (expr.unevaluated_depth == 0) report(msg::division_by_zero);
            v = 0;
        } else if (uns && wide) {
            v = s(div ? u(a) / u(b) : u(a) % u(b));
        } else if (uns) {
            int32_t left = int32_t(unsigned_value(a, false));
            v = div ? target_div(left, b) : target_mod(left, b);
        } else {
            v = div ? target_div(a, b) : target_mod(a, b);
        }
        break;
    }
    case op_shr: case op_shr_assign:
        if (uns) v = count >= 32 ? 0 : s(unsigned_value(a, wide) >> count);
        else v = target_sar(a, count);
        break;
    case op_shl: case op_shl_assign: v = target_shl(a, count); break;
    case op_andand: case op_oror: case op_eq: case op_ne:
    case op_le: case op_lt: case op_ge: case op_gt:
        v = signed_test(n->op, a, b);
        break;
    case op_ule: case op_ult: case op_uge: case op_ugt: {
        // The 16-bit forms compare the left value without sign against the
        // right one as a signed number; 32-bit operands compare unsigned.
        bool wide_operands = is_wide(l->type) || is_wide(r->type);
        int64_t x = wide_operands ? int64_t(u(a)) : int64_t(unsigned_value(a, false));
        int64_t y = wide_operands ? int64_t(u(b)) : int64_t(b);
        switch (n->op) {
        case op_ule: v = x <= y; break;
        case op_ult: v = x < y; break;
        case op_uge: v = x >= y; break;
        default: v = x > y; break;
        }
        break;
    }
    default:
        return 0;
    }
    store_int(n, v, cost);
    return 1;
}

}  // namespace

// Truncates towards zero, as C++ does: -7 / 2 is -3. Division by zero gives 0 without a report;
// fold_integers reports it before calling.
int32_t target_div(int32_t a, int32_t b) {
    if (b == 0) return 0;
    if (a == INT32_MIN && b == -1) return INT32_MIN;  // the quotient wraps
    return a / b;
}

int32_t target_mod(int32_t a, int32_t b) {
    if (b == 0) return 0;
    // The remainder by -1 is 0 for every a, and INT32_MIN % -1 would be undefined in C++.
    if (b == -1) return 0;
    return a % b;
}

int32_t target_shl(int32_t a, int32_t count) {
    if (count < 0 || count >= 32) return 0;
    return s(u(a) << count);
}

int32_t target_sar(int32_t a, int32_t count) {
    if (count < 0) return a;
    if (count >= 32) return a < 0 ? -1 : 0;
    // A negative value is complemented, shifted and complemented back, which fills with ones
    // without shifting a negative number: -5 >> 1 goes 4, 2, -3, rounding downwards.
    return a < 0 ? s(~(~u(a) >> count)) : s(u(a) >> count);
}

int const_class(const node* n) {
    if (!n) return -1;
    if (n->op == op_icon || n->op == op_lcon) {
        // -1, 0, 1, 2 are classes 0-3, any other value 4.
        uint64_t k = uint64_t(n->Ntr1.ival) + 1;
        return k < 4 ? int(k) : 4;
    }
    if (n->op == op_fcon) {
        double v = n->Ntr1.fval;
        if (v == 0.0) return 1;
        if (v == 1.0) return 2;
        if (v == -1.0) return 0;
        if (v == 2.0) return 3;
        return 4;
    }
    return -1;
}

// Picks the cantab row, or -1 when no identity applies, as for == and !=. Signedness matters for
// division: x / -1 is -x when signed, but the unsigned row has no entry for it.
int cantab_row(const node* n) {
    bool uns = is_unsigned(n->type);
    switch (n->op) {
    case op_add: case op_add_assign: return 0;
    case op_sub: case op_sub_assign: return 1;
    case op_mul: case op_mul_assign:
    case op_offset_char: case op_offset_short: case op_offset_int:
        return 2;
    case op_div: case op_div_assign: return uns ? 4 : 3;
    // A pointer difference uses the unsigned division row, so dividing by 1 leaves the left
    // operand.
    case op_ptr_diff: return 4;
    case op_mod: case op_mod_assign: return uns ? 6 : 5;
    case op_shr: case op_shr_assign: return 7;
    case op_shl: case op_shl_assign: return 8;
    case op_and: case op_and_assign: return 9;
    case op_or: case op_or_assign: return 10;
    case op_xor: case op_xor_assign: return 11;
    case op_andand: return 12;
    case op_oror: return 13;
    case op_ule: return 14;
    case op_ult: return 15;
    case op_uge: return 16;
    case op_ugt: return 17;
    default: return -1;
    }
}

int bin_fold_node(node* n, node* l, node* r, int cost) {
    if (!l || !r) return 0;
    bool lc = const_class(l) >= 0, rc = const_class(r) >= 0;
    if (warn_on(sw_shc) && rc && is_int_constant(r) &&
        (n->op == op_shl || n->op == op_shr || n->op == op_shl_assign || n->op == op_shr_assign))
        shift_count_check(n, r);
    if (lc != rc) return apply_one_constant(n, l, r, cost);
    if (!lc) return 0;
    if (is_floating_class(type_class(l->type)) || l->op == op_fcon || r->op == op_fcon)
        return fold_floating(n, l, r, cost);
    // A long long result comes from a long long operand (its conversion
    // node is folded first), so the operands tell.
    if ((l->type.bytes[long_long_byte] | r->type.bytes[long_long_byte]) != 0) [[unlikely]]
        return fold_long_long(n, l, r, cost);
    return fold_integers(n, l, r, cost);
}

}  // namespace pass1
