// scanf format checks, for the format functions registered with a name
// that ends in "scanf".  Read by the printf rules, every correct
// scanf("%d", &i) would be flagged: a scanf conversion stores through a
// pointer, '*' suppresses the assignment instead of taking a width
// argument, there is no precision, and %[...] reads a scan set.
//
// Each conversion that assigns consumes one argument, which must point to
// the type the conversion and its size letter name (signed and unsigned
// alike).  The messages shared with the printf check (missing format,
// too few or too many arguments, non-ANSI size, illegal and unknown
// conversions) keep their texts; a pointer of the wrong type gets
// "%s: %<conversion> requires '<type> *' argument".
#include "pass1/expr/scan_format_checks.h"

#include <cstring>

#include "pass1/decl/types.h"
#include "pass1/expr/format_checks.h"
#include "pass1/expr/node.h"
#include "pass1/report/diagnostics.h"
#include "pass1/report/settings.h"

namespace pass1 {

namespace {

constexpr char size_letters[] = "hlLFN";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// What one conversion stores into: the accepted base codes of the pointed-to
// type (either of a pair) and the name used in the message.
struct scan_target {
    int base_a, base_b;
    const char* type_text;
    bool long_long = false;  // the pointed-to long must be a long long (ll)
};

// Null when the size letter is illegal with the conversion.
const scan_target* target_for(char conv, char size) {
    static constexpr scan_target int_t{bt_int, bt_unsigned, "int *"};
    static constexpr scan_target short_t{bt_short, bt_ushort, "short *"};
    static constexpr scan_target long_t{bt_long, bt_ulong, "long *"};
    static constexpr scan_target float_t{bt_float, bt_float, "float *"};
    static constexpr scan_target double_t{bt_double, bt_double, "double *"};
    static constexpr scan_target ldouble_t{bt_long_double, bt_long_double, "long double *"};
    static constexpr scan_target char_t{bt_char, bt_uchar, "char *"};
    static constexpr scan_target pointer_t{-1, -1, "void **"};
    static constexpr scan_target long_long_t{bt_long, bt_ulong, "long long *", true};
    if (size == 'q') return std::strchr("dioxXun", conv) ? &long_long_t : nullptr;
    switch (conv) {
    case 'd': case 'i': case 'o': case 'u': case 'x': case 'X': case 'n':
        return size == 'h' ? &short_t : size == 'l' ? &long_t : size == 'L' ? nullptr : &int_t;
    case 'e': case 'E': case 'f': case 'g': case 'G':
        return size == 'l' ? &double_t : size == 'L' ? &ldouble_t : size == 'h' ? nullptr : &float_t;
    case 's': case 'c': case '[':
        return size == 'h' || size == 'l' || size == 'L' ? nullptr : &char_t;
    case 'p':
        return size == 'h' || size == 'l' || size == 'L' ? nullptr : &pointer_t;
    default:
        return nullptr;
    }
}

// Whether the argument's type points to the target: a pointer whose next
// byte ends the chain and whose base is one of the pair (qualifiers and
// distance aside), or for %p a pointer to a pointer.  An int target also
// takes an enum.
bool points_to(const type_desc& t, const scan_target& target) {
    if (outer_kind(t) != d_pointer) return false;
    if (target.base_a < 0) return (t.bytes[2] & d_kind_mask) == d_pointer;
    if (t.bytes[2] != 0) return false;
    int base = base_of(t);
    if (is_long_long(t) != target.long_long) return false;
    return base == target.base_a || base == target.base_b ||
           (target.base_a == bt_int && base == bt_enum);
}

// The end of a scan set from just after its '[' (a leading '^' and a
// leading ']' belong to the set), or null when the text ends first.
const char* scan_set_end(const char* p) {
    if (*p == '^') p++;
    if (*p == ']') p++;
    const char* close = std::strchr(p, ']');
    return close ? close + 1 : nullptr;
}

bool is_pointer_argument(const node* n) {
    int k = outer_kind(n->type);
    return k == d_pointer || k == d_array;
}

// The extended check: argument k is no pointer, which the function would
// store through.
bool not_a_pointer(const char* name, node* const* args, int k, int format_position) {
    if (!format_position || is_pointer_argument(args[k])) return false;
    report(msg::scan_argument_not_pointer, name, format_position + k);
    return true;
}

}  // namespace

void check_scan_format(const char* name, node* const* args, int count) { check_scan_arguments(name, args, count, 0); }

void check_scan_arguments(const char* name, node* const* args, int count, int format_position) {
    if (count < 1) {
        report(msg::format_arg_missing, name);
        return;
    }
    const char* p = format_literal_text(args[0]);
    if (!p) {
        for (int k = 1; k < count; k++) not_a_pointer(name, args, k, format_position);
        return;
    }
    int k = 1;
    while (*p) {
        if (*p++ != '%') continue;
        if (*p == '%') {
            p++;
            continue;
        }
        bool assigns = *p != '*';
        if (!assigns) p++;
        while (is_digit(*p)) p++;
        char size = 0;
        if (*p && std::strchr(size_letters, *p)) {
            size = *p++;
            if (size == 'F' || size == 'N') report(msg::format_non_ansi_size, name, size);
            // ll of a long long under -A99 (size 'q' here).
            if (size == 'l' && *p == 'l' && settings.c99_input) {
                p++;
                size = 'q';
            }
        }
        char conv = *p;
        if (!conv) break;
        p++;
        if (!std::strchr("dioxXuneEfgGscp[", conv)) {
            report(msg::format_unknown_conversion, name, conv);
            continue;
        }
        char legal_size = size == 'F' || size == 'N' ? 0 : size;
        const scan_target* target = target_for(conv, legal_size);
        if (!target) {
            report(msg::format_illegal_conversion, name, size == 'q' ? 'l' : size, conv);
            continue;
        }
        if (conv == '[') {
            p = scan_set_end(p);
            if (!p) break;
        }
        if (!assigns) continue;
        if (k >= count) {
            report(msg::format_more_conversions, name);
            return;
        }
        if (!not_a_pointer(name, args, k, format_position) && !points_to(args[k]->type, *target)) {
            char spec[5] = {'%', 0, 0, 0, 0};
            int n = 1;
            if (legal_size == 'q') spec[n++] = 'l';
            if (legal_size) spec[n++] = legal_size == 'q' ? 'l' : legal_size;
            spec[n] = conv;
            diag_warning_text("%s: %s requires '%s' argument", name, spec, target->type_text);
        }
        k++;
    }
    if (k < count) report(msg::format_unused_arguments, name, count - k);
}

}  // namespace pass1
