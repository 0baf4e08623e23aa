// printf format checks.  The format text is read once, left to right; each
// conversion (flags, width, precision, size letter,
// conversion character) is matched against the next argument's type word.
// A '*' width or precision consumes an int argument of its own.  Every
// finding is a warning whose first argument is the called function's name;
// an argument list shorter than the conversions stops the scan at the first
// conversion with nothing left to consume.
//
// The comparisons are of exact type words, so a qualified argument (a
// const long) does not count as long; where a rank test applies it is
// judged by its rank.
#include "pass1/expr/format_checks.h"

#include <cstring>

#include "pass1/decl/types.h"
#include "pass1/expr/node.h"
#include "pass1/decl/symbols.h"
#include "pass1/report/dialect.h"
#include "pass1/report/diagnostics.h"
#include "pass1/report/settings.h"

namespace pass1 {

namespace {


constexpr unsigned tw_short = bt_short, tw_ushort = bt_ushort;
constexpr unsigned tw_long = bt_long, tw_ulong = bt_ulong;
constexpr unsigned tw_float = bt_float, tw_double = bt_double;
constexpr unsigned tw_long_double = bt_long_double;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_flag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#'; }
bool is_size_letter(char c) { return c == 'h' || c == 'l' || c == 'L' || c == 'F' || c == 'N'; }
bool is_conversion(char c) {
    switch (c) {
    case 'e': case 'E': case 'f': case 'g': case 'G':
    case 'd': case 'i': case 'o': case 'u': case 'x': case 'X': case 'c':
    case 's': case 'p': case 'n':
        return true;
    default:
        return false;
    }
}

// The scan state of one format: the text position and the argument that
// the next conversion consumes.
struct format_scan {
    const char* name;
    node* const* args;
    int count;
    const char* p;
    int k;  // next argument to consume

    unsigned current_word() const { return k < count ? type_word(args[k]->type) : 0; }
    bool current_long_long() const { return k < count && is_long_long(args[k]->type); }
};

// A '*' width or precision: the current argument must be an int; the next
// one becomes current.  False when none is left (after warning 80).
bool star_argument(format_scan& s) {
    if (format_rank(s.current_word()) > 2) report(msg::format_star_requires_int, s.name);
    s.k++;
    if (s.k >= s.count) {
        report(msg::format_more_conversions, s.name);
        return false;
    }
    return true;
}

void check_floating(const format_scan& s, char size, char conv, unsigned w) {
    if (size == 'L') {
        if (w != tw_long_double) report(msg::format_big_l_requires_long_double, s.name, conv);
    } else if (w == tw_long_double) {
        report(msg::format_long_double_use_big_l, s.name, conv, conv);
    } else if (w != tw_float && w != tw_double) {
        report(msg::format_requires_double, s.name, conv);
    }
}

// Size 'q' stands for ll under -A99: the argument must be a long long, and
// a long long given to any other size is read short of its 8 bytes.
void check_integral(const format_scan& s, char size, char conv, unsigned w) {
    bool long_long = s.current_long_long();
    if (size == 'q') {
        if (!long_long) report(msg::format_ll_requires_long_long, s.name, conv);
    } else if (long_long) [[unlikely]] {
        report(msg::format_long_long_use_ll, s.name, size == 'l' ? "l" : size == 'h' ? "h" : "", conv, conv);
    } else if (size == 'h') {
        if (w != tw_short && w != tw_ushort) report(msg::format_h_requires_short, s.name, conv);
    } else if (size == 'l') {
        if (w != tw_long && w != tw_ulong) report(msg::format_l_requires_long, s.name, conv);
    } else if (w == tw_long || w == tw_ulong) {
        report(msg::format_long_use_l, s.name, conv, conv);
    } else if (w == tw_short || w == tw_ushort) {
        report(msg::format_short_use_h, s.name, conv, conv);
    } else if (format_rank(w) > 3) {
        report(msg::format_requires_integral, s.name, conv);
    }
}

// Which size letters a conversion accepts; the rest are illegal with it.
bool size_allowed(char conv, char size) {
    if (!size) return true;
    switch (conv) {
    case 'e': case 'E': case 'f': case 'g': case 'G':
        return size == 'L';
    case 'd': case 'i': case 'o': case 'u': case 'x': case 'X':
        return size == 'h' || size == 'l' || size == 'q';
    case 'c':
        return size == 'h' || size == 'l';
    default:  // s, p, n
        return size == 'F' || size == 'N';
    }
}

// The conversion character of one conversion, with its size letter.
// Returns whether an argument was consumed.
bool check_conversion(const format_scan& s, char size, char conv) {
    if (conv == '%') return false;
    if (!is_conversion(conv)) {
        report(msg::format_unknown_conversion, s.name, conv);
        return false;
    }
    if (!size_allowed(conv, size)) {
        report(msg::format_illegal_conversion, s.name, size == 'q' ? 'l' : size, conv);
        return false;
    }
    unsigned w = s.current_word();
    switch (conv) {
    case 'e': case 'E': case 'f': case 'g': case 'G':
        check_floating(s, size, conv, w);
        break;
    case 's':
        if ((w & 0x30F) != 0x102 && (w & 0x30F) != 0x103)
            report(msg::format_s_requires_char_pointer, s.name);
        break;
    case 'p':
        if ((w & tw_deriv) != tw_pointer) report(msg::format_p_requires_pointer, s.name);
        break;
    case 'n':
        if ((w & 0x30F) != tw_pointer) report(msg::format_n_requires_int_pointer, s.name);
        break;
    default:
        check_integral(s, size, conv, w);
        break;
    }
    return true;
}

// One conversion from just after its '%'.  False when the scan stops.
bool check_specification(format_scan& s) {
    if (s.k >= s.count && *s.p != '%') {
        report(msg::format_more_conversions, s.name);
        return false;
    }
    while (is_flag(*s.p)) s.p++;
    if (*s.p == '*') {
        s.p++;
        if (!star_argument(s)) return false;
    } else {
        while (is_digit(*s.p)) s.p++;
    }
    if (*s.p == '.') {
        s.p++;
        if (*s.p == '*') {
            s.p++;
            if (!star_argument(s)) return false;
        } else {
            while (is_digit(*s.p)) s.p++;
        }
    }
    char size = 0;
    if (is_size_letter(*s.p)) {
        size = *s.p++;
        if (size == 'F' || size == 'N') report(msg::format_non_ansi_size, s.name, size);
        // C99's ll: under -A99 long long (size 'q' below), else a long.
        if (size == 'l' && *s.p == 'l' && c99_readable() && accept_c99("the printf size 'll'")) {
            s.p++;
            if (settings.c99_input) size = 'q';  // a long long (as a long in a C89 reading)
        }
    }
    char conv = *s.p;
    if (!conv) return true;  // the text ends inside the conversion
    s.p++;
    if (check_conversion(s, size, conv)) s.k++;
    return true;
}

}  // namespace

int format_rank(unsigned word) {
    word &= 0xFF0F;
    if (word >= 0x100) return 4;
    static constexpr uint8_t ranks[16] = {2, 2, 0, 0, 1, 1, 3, 3, 5, 6, 4, 4, 2, 2, 7, 4};
    return ranks[word & tw_base];
}

const char* format_literal_text(const node* format) {
    if (!format || format->op >= op_attr_count || (op_attr[format->op] & oa_leaf) ||
        format->op == op_type_name)
        return nullptr;
    const node* literal = format->Ntr1.tn;
    if (!literal || literal->op != op_string || !literal->Ntr1.sym) return nullptr;
    return literal->Ntr1.sym->name;
}

void check_format(const char* name, node* const* args, int count) {
    if (count < 1) {
        report(msg::format_arg_missing, name);
        return;
    }
    const char* text = format_literal_text(args[0]);
    if (!text) return;
    format_scan s{name, args, count, text, 1};
    for (;;) {
        const char* percent = std::strchr(s.p, '%');
        if (!percent) break;
        s.p = percent + 1;
        if (!check_specification(s)) return;
    }
    if (s.k < s.count) report(msg::format_unused_arguments, name, s.count - s.k);
}

}  // namespace pass1
