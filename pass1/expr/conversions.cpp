// Arithmetic and pointer conversions: type classes, the conversion table,
// the conversion nodes and the warnings that conversions give.
//
// A conversion is always explicit in the tree: build_op asks
// decide_conversion which operand changes class and to what, and
// apply_conversion wraps that operand in a conversion node.  Integer to
// pointer offsets (p + i) are scaled by the size of what the pointer points
// to, so the node for them carries that size as its second operand.
#include "pass1/expr/conversions.h"

#include "pass1/decl/symbols.h"
#include "pass1/report/diagnostics.h"
#include "pass1/report/settings.h"
#include "pass1/expr/node.h"

namespace pass1 {

namespace {

// Conversion code -> operator code of the node (0: none).  The integer and
// pointer pairs are the scaled offsets 14-17, pointer to pointer is 13, the
// rest run in order from 120 to 161.
constexpr uint8_t conv_ops[49] = {
    0,                                        // 0: none
    120, 121, 122, 14, 123, 124, 125,         // 1-7 from char
    126, 127, 128, 15, 129, 130, 131,         // 8-14 from short
    132, 133, 134, 16, 135, 136, 137,         // 15-21 from int
    138, 139, 140, 17, 141, 142, 143,         // 22-28 from long
    13,                                       // 29 pointer to pointer
    144, 145, 146, 147, 148, 149,             // 30-35 from float
    150, 151, 152, 153, 154, 155,             // 36-41 from double
    156, 157, 158, 159, 160, 161,             // 42-47 from long double
    0,                                        // 48 illegal
};

constexpr uint16_t cv(int low, int high) { return uint16_t(low | (high << 8)); }

bool is_int_constant(const node* n) { return n && (n->op == op_icon || n->op == op_lcon); }

bool is_assignment(int op) { return (op_attr[op] & oa_assign) != 0; }

// An integer constant whose value the narrower type holds (as a signed or
// an unsigned value) loses nothing: `unsigned u = 40000u;` and
// `char c = -65L;` are exact.
bool constant_fits(const node* n, int cop) {
    bool negated = n && n->op == op_neg;
    if (negated) n = n->Ntr1.tn;
    if (!is_int_constant(n)) return false;
    int64_t v = negated ? negated_value(n->Ntr1.ival) : n->Ntr1.ival;
    bool to_char = cop == 138 || cop == 126 || cop == 132;
    return to_char ? v >= -128 && v <= 255 : v >= -32768 && v <= 65535;
}

// The value of an integer constant or a negated one, for the check below.
bool constant_value(const node* n, int64_t* v) {
    bool negated = n && n->op == op_neg;
    if (negated) n = n->Ntr1.tn;
    if (!is_int_constant(n)) return false;
    *v = negated ? negated_value(n->Ntr1.ival) : n->Ntr1.ival;
    return true;
}

// `unsigned char c = 300;`: an integer constant assigned to a char, short
// or int object that holds it neither as a signed nor as an unsigned
// value.  Where the lost-digits warning spoke it says it all.
void narrowing_constant_check(int op, const node* target, const node* value, const type_desc& from) {
    if (op != op_assign || !warn_on(sw_nar) || is_floating_class(type_class(from))) return;
    if (target->op == op_bit_extract) return;
    int to = type_class(target->type);
    if (to != tc_char && to != tc_short && to != tc_int) return;
    int64_t v;
    if (!constant_value(value, &v)) return;
    bool fits = to == tc_char ? v >= -128 && v <= 255 : v >= -32768 && v <= 65535;
    if (fits) return;
    static const char* const names[] = {"char", "unsigned char", "short", "unsigned short",
                                        "int", "unsigned"};
    int index = (to == tc_char ? 0 : to == tc_short ? 2 : 4) + (is_unsigned(target->type) ? 1 : 0);
    report(msg::constant_does_not_fit, long(v), names[index]);
}

// The bounds of the integer class a floating-to-integer conversion
// operator goes to: char, short, int and long, each as signed or unsigned.
bool floating_to_integer_range(int cop, double* low, double* high) {
    static const double lows[4] = {-128.0, -32768.0, -32768.0, -2147483648.0};
    static const double highs[4] = {255.0, 65535.0, 65535.0, 4294967295.0};
    int to = -1;
    for (int from : {144, 150, 156})
        if (cop >= from && cop < from + 4) to = cop - from;
    if (to < 0) return false;
    *low = lows[to];
    *high = highs[to];
    return true;
}

// `int n = d;`, `f(d)` of an int parameter, `return d;` of an int
// function: a floating value assigned to an integer object loses its
// fraction, and its value when out of range.  A cast says it is meant; a
// floating constant that is an integer the target holds loses nothing.
void floating_to_integer_check(int cop, const node* value) {
    double low, high;
    if (!floating_to_integer_range(cop, &low, &high)) return;
    bool negated = value->op == op_neg;
    const node* c = negated ? value->Ntr1.tn : value;
    if (c && c->op == op_fcon) {
        double v = negated ? -c->Ntr1.fval : c->Ntr1.fval;
        if (v >= low && v <= high && v == double(int64_t(v))) return;
    }
    report(msg::floating_to_integer);
}

// `long n = big;` of a long long: no conversion node (both are of the long
// class), but the value is cut to 32 bits, as a long to an int is cut.
void long_long_to_long_check(int op, const node* value) {
    if (op == op_cast || !value || !warn_on(sw_sig)) return;
    int64_t v;
    if (constant_value(value, &v) && v >= INT32_MIN && v <= UINT32_MAX) return;
    report_switched(sw_sig, msg::conversion_loses_digits);
}

// One operand a long long, the other not.  The long long outranks a long
// within their shared class, and it holds every value of the narrower type,
// so it keeps its own signedness; an assignment, cast or shift keeps the
// left operand's type as ever.
[[gnu::noinline, gnu::cold]] void long_long_result(int op, conversion_plan& plan, type_desc& lt, const type_desc& rt, const node* r) {
    if (is_assignment(op) || op == op_cast || op == op_shr || op == op_shl) {
        bool shift = op == op_shl || op == op_shr || op == op_shl_assign || op == op_shr_assign;
        if (is_assignment(op) && !shift && is_long_long(rt) && type_class(lt) == tc_long)
            long_long_to_long_check(op, r);
        return;
    }
    if (type_class(lt) == tc_long && type_class(rt) == tc_long)
        plan.result = is_long_long(lt) ? lt : rt;
    if (is_long_long(plan.result) && is_unsigned(plan.result)) lt.bytes[0] |= 1;
}

}  // namespace

const uint16_t conv_table[8][8] = {
    {cv(0, 0), cv(1, 8), cv(2, 15), cv(3, 22), cv(4, 4), cv(5, 30), cv(6, 36), cv(7, 42)},
    {cv(1, 0), cv(0, 0), cv(9, 16), cv(10, 23), cv(11, 11), cv(12, 31), cv(13, 37), cv(14, 43)},
    {cv(2, 0), cv(9, 0), cv(0, 0), cv(17, 24), cv(18, 18), cv(19, 32), cv(20, 38), cv(21, 44)},
    {cv(3, 0), cv(10, 0), cv(17, 0), cv(0, 0), cv(25, 25), cv(26, 33), cv(27, 39), cv(28, 45)},
    {cv(4, 0), cv(11, 0), cv(18, 0), cv(25, 0), cv(29, 0), cv(48, 0), cv(48, 0), cv(48, 0)},
    {cv(5, 0), cv(12, 0), cv(19, 0), cv(26, 0), cv(48, 0), cv(0, 0), cv(34, 40), cv(35, 46)},
    {cv(6, 0), cv(13, 0), cv(20, 0), cv(27, 0), cv(48, 0), cv(34, 0), cv(0, 0), cv(41, 47)},
    {cv(7, 0), cv(14, 0), cv(21, 0), cv(28, 0), cv(48, 0), cv(35, 0), cv(41, 0), cv(0, 0)},
};

int conv_op(int code) { return code >= 0 && code <= 48 ? conv_ops[code] : 0; }

int32_t element_size(const node* n) {
    if (type_word(n->type) < 0x100) return 1;
    type_desc inner = n->type;
    int kind = outer_kind(inner);
    outermost_removed(inner);
    deriv_cell* cells = n->deriv;
    if (cells && (kind == d_array || kind == d_function)) cells++;
    return type_size(typed_view{cells, &inner, n->strct});
}

int32_t value_in_type(const type_desc& t, int32_t v) {
    int c = type_class(t);
    if (c >= tc_long) return v;
    uint32_t mask = c == tc_char ? 0xFFu : 0xFFFFu;
    uint32_t bits = static_cast<uint32_t>(v) & mask;
    if (!(base_of(t) & 1) && (bits & (mask ^ (mask >> 1)))) bits |= ~mask;
    return static_cast<int32_t>(bits);
}

int64_t long_long_value(const type_desc& t, int64_t v) {
    if (is_long_long(t)) return v;
    if (!is_unsigned(t)) return int32_t(uint32_t(uint64_t(v)));
    int c = type_class(t);
    return c == tc_long || c == tc_pointer ? int64_t(uint32_t(uint64_t(v))) : int64_t(uint16_t(uint64_t(v)));
}

int64_t retyped_value(const type_desc& from, const type_desc& to, int64_t v) {
    if (is_long_long(to)) return long_long_value(from, v);
    if (is_long_long(from)) return int32_t(uint32_t(uint64_t(v)));
    return v;
}

node* make_conv(node* n, const type_desc& result, int code, int32_t size) {
    if (!n) return nullptr;
    int op = conv_op(code);
    node* second = op_is_binary(op) ? make_icon(size, bt_int) : nullptr;
    return make_node(op, result, nullptr, nullptr, n, second);
}

conversion_plan decide_conversion(int op, node* l, node* r, type_desc& lt, type_desc& rt) {
    conversion_plan plan{};
    int left_class = type_class(lt), right_class = type_class(rt);
    uint16_t entry = conv_table[left_class][right_class];
    int low = entry & 0x3F;
    int high = (entry >> 8) & 0x3F;
    plan.result = high ? rt : lt;
    if ((left_class == tc_long || right_class == tc_long) && is_long_long(lt) != is_long_long(rt)) [[unlikely]] {
        long_long_result(op, plan, lt, rt, r);
    } else if (type_class(plan.result) < tc_pointer &&
        (is_unsigned(lt) || (op != op_cast && !is_assignment(op) && is_unsigned(rt)))) {
        plan.result.bytes[0] |= 1;
        lt.bytes[0] |= 1;
    }
    // Assignments, casts and shifts keep the left operand's type: only the
    // right operand converts, narrowed when it is the larger.
    if (is_assignment(op) || op == op_cast || op == op_shr || op == op_shl) {
        plan.code = high ? high : low;
        if (high) plan.result = lt;
        plan.convert_left = false;
    } else {
        plan.code = low;
        plan.convert_left = high != 0;
    }
    if (is_integer_pointer_code(plan.code) &&
        ((op_attr[op] & oa_compare) || op == op_assign || op == op_cast || op == op_colon)) {
        node* zero = nullptr;
        type_desc* zero_type = nullptr;
        if (is_int_constant(r) && r->Ntr1.ival == 0 && type_class(rt) != tc_pointer) {
            zero = r;
            zero_type = &rt;
        } else if (is_int_constant(l) && l->Ntr1.ival == 0 && type_class(lt) != tc_pointer) {
            zero = l;
            zero_type = &lt;
        }
        if (zero) {
            *zero_type = type_desc{};
            set_type_word(*zero_type, tw_void_pointer);
            plan.code = cv_pointer_pointer;
        }
    }
    if (is_integer_pointer_code(plan.code) && op != op_cast &&
        !(op >= op_pre_inc && op <= op_post_dec) && op != op_add && op != op_sub &&
        op != op_add_assign && op != op_sub_assign)
        report(msg::non_portable_pointer_conversion);
    return plan;
}

void apply_conversion(int op, conversion_plan& plan, node*& l, node*& r) {
    if (plan.code == cv_illegal) {
        report(msg::illegal_conversion);
        plan.code = cv_none;
    }
    if (plan.code == cv_none) return;
    // A shift's count is converted to the left operand's type, but no
    // count loses anything there.
    bool shift = op == op_shl || op == op_shr || op == op_shl_assign || op == op_shr_assign;
    bool spoken = false;
    if (op != op_cast && !shift && warn_on(sw_sig)) {
        int cop = conv_op(plan.code);
        bool lossy = cop == 138 || cop == 139 || cop == 140;
        bool lossy_plus = cop == 126 || cop == 132 || cop == 133 || cop == 154 || cop == 160 ||
                          cop == 161;
        const node* converted = plan.convert_left ? l : r;
        if ((lossy || (lossy_plus && settings.sig_plus)) && !constant_fits(converted, cop)) {
            report_switched(sw_sig, msg::conversion_loses_digits);
            spoken = true;
        }
    }
    if (!spoken && op == op_assign && !plan.convert_left) {
        narrowing_constant_check(op, l, r, r->type);
        if (warn_on(sw_fti)) floating_to_integer_check(conv_op(plan.code), r);
    }
    if (plan.convert_left)
        l = make_conv(l, plan.result, plan.code, element_size(r));
    else
        r = make_conv(r, plan.result, plan.code, element_size(l));
}

}  // namespace pass1
