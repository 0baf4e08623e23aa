// Arithmetic and pointer conversions.  Every type falls into one of eight
// classes; a pair of classes names a conversion code, and each code has the
// operator of the conversion node that records it in the tree.  The 8 x 8
// conv_table gives, for the classes of a left and a right operand, the code
// that widens the smaller one and the code that narrows the right operand to
// the left one's class.  decide_conversion applies those rules for one
// operator; build_op then inserts the node with make_conv.
#pragma once
#include <cstdint>

#include "pass1/decl/types.h"

namespace pass1 {

struct node;

enum type_class_code {
    tc_char, tc_short, tc_int, tc_long, tc_pointer, tc_float, tc_double, tc_long_double
};
inline bool is_floating_class(int c) { return c >= tc_float; }

// Class of each base code (struct, union and code 15 count as pointers).
inline constexpr uint8_t base_classes[16] = {
    tc_int, tc_int, tc_char, tc_char, tc_short, tc_short, tc_long, tc_long,
    tc_float, tc_double, tc_pointer, tc_pointer, tc_int, tc_int, tc_long_double, tc_pointer,
};
// Class of a type by its type word with bits 4-7 masked off.  Inline: the
// expression checks ask it of nearly every operand.
inline int type_class(const type_desc& t) {
    uint16_t word = type_word(t) & ~0xF0;
    if (word >= 0x100) return tc_pointer;
    return base_classes[word & tw_base];
}
// Unsigned int, char, short or long without qualifiers (the odd base codes
// below 8), or any derived type.
inline bool is_unsigned(const type_desc& t) {
    uint16_t word = type_word(t);
    return word >= 0x100 || (word < 8 && (word & 1));
}
// v as the target's char, short or int type t holds it (wrapped to 8 or 16
// bits, sign-extended unless unsigned); other types keep v.
int32_t value_in_type(const type_desc& t, int32_t v);
// The value v of a constant of type t as 64 bits: a long long holds all 64,
// the other types 32 (an unsigned long or pointer read without sign, an
// unsigned int, short or char as 16 bits without sign).
int64_t long_long_value(const type_desc& t, int64_t v);
// The value of a constant of type `from` retyped to `to`: widened to 64
// bits for a long long, cut to 32 bits (wrapping) from one for any other
// type, so that only a long long constant holds a value past 32 bits.
int64_t retyped_value(const type_desc& from, const type_desc& to, int64_t v);

// Conversion codes of note.
constexpr int cv_none = 0;
constexpr int cv_char_pointer = 4;
constexpr int cv_short_pointer = 11;
constexpr int cv_int_pointer = 18;
constexpr int cv_long_pointer = 25;
constexpr int cv_pointer_pointer = 29;
constexpr int cv_illegal = 48;
inline bool is_integer_pointer_code(int code) {
    return code == cv_char_pointer || code == cv_short_pointer || code == cv_int_pointer ||
           code == cv_long_pointer;
}

// [left class][right class]: low code in bits 0-5, high code in bits 8-13.
extern const uint16_t conv_table[8][8];
// Operator code of the conversion node for a conversion code (0 for none).
int conv_op(int code);

// Size of what a node's type points to or holds; 1 for a plain type.
int32_t element_size(const node* n);

// The conversion node over n for a code, typed `result`; the scaling
// conversions carry the element size as a second operand.  Null for null n.
node* make_conv(node* n, const type_desc& result, int code, int32_t element_size);

// The decision for one operator over operands l and r with types lt and rt.
struct conversion_plan {
    int code;           // conversion code left to apply (may be 29 or 48)
    bool convert_left;  // the left operand is the one converted
    type_desc result;   // result type
};
// Steps: table lookup, unsigned result, which side converts, null pointer
// constants, "non-portable pointer conversion".  lt may gain the unsigned bit.
conversion_plan decide_conversion(int op, node* l, node* r, type_desc& lt, type_desc& rt);

// "illegal conversion" for code 48, the loss-of-digits warnings, and the
// conversion node; returns the (possibly converted) pair through l and r.
void apply_conversion(int op, conversion_plan& plan, node*& l, node*& r);

}  // namespace pass1
