// Types.  Every C type is a 12-byte type descriptor: a base byte (base code,
// const, volatile, distance) and up to eleven derivation bytes read from the
// declared object outwards (pointer, array, function).  Array dimensions and
// function parameter lists live in a side list of 4-byte cells, one cell per
// array or function byte, in chain order.  Symbols, expression nodes and
// parameter entries all carry the same four type fields (deriv, type, line,
// strct); the operations here work on any of them through a typed_view.
#pragma once
#include <cstdint>

#include "pass1/preproc/codes.h"

namespace pass1 {

struct strct;
struct symbol;
struct node;
struct param_list;

// Qualifier and distance bits of the base byte and of derivation bytes.
constexpr int tq_volatile = 0x10;
constexpr int tq_const = 0x20;
constexpr int td_interrupt = 0x20;  // on a function byte
constexpr int dist_near = 0x40;
constexpr int dist_far = 0x80;
constexpr int dist_huge = 0xC0;
constexpr int dist_mask = 0xC0;

// Derivation kinds (bits 0-1 of a derivation byte); 0 ends the chain.
constexpr int d_none = 0;
constexpr int d_pointer = 1;
constexpr int d_array = 2;
constexpr int d_function = 3;
constexpr int d_kind_mask = 3;

// Bits of the type word (bytes 0 and 1, byte 0 low).
constexpr int tw_base = 0x000F;
constexpr int tw_volatile = 0x0010;
constexpr int tw_const = 0x0020;
constexpr int tw_pointer = 0x0100;
constexpr int tw_array = 0x0200;
constexpr int tw_function = 0x0300;
constexpr int tw_deriv = 0x0300;  // outermost derivation kind
constexpr int tw_void_pointer = 0x010C;  // (word & 0x30F) == this: pointer to void

constexpr int type_bytes = 12;
constexpr int max_derivations = type_bytes - 1;

struct type_desc {
    uint8_t bytes[type_bytes];  // [0] base byte, [1..11] derivation chain
};

inline uint16_t type_word(const type_desc& t) {
    return static_cast<uint16_t>(t.bytes[0] | (t.bytes[1] << 8));
}
inline void set_type_word(type_desc& t, uint16_t w) {
    t.bytes[0] = static_cast<uint8_t>(w);
    t.bytes[1] = static_cast<uint8_t>(w >> 8);
}
// Bytes 0-3 as one little-endian number (traces print "type = 0x%lx"; case
// and default statement nodes keep a 32-bit value there).
inline uint32_t type_low32(const type_desc& t) {
    return t.bytes[0] | (t.bytes[1] << 8) | (t.bytes[2] << 16) |
           (static_cast<uint32_t>(t.bytes[3]) << 24);
}
inline void set_type_low32(type_desc& t, uint32_t v) {
    for (int i = 0; i < 4; i++) t.bytes[i] = static_cast<uint8_t>(v >> (8 * i));
}
// A pointer to void, whatever the qualifiers and distances of the pointer
// and of the void (`void * const`, `const void far *`).
inline bool points_to_void(const type_desc& t) {
    return (type_word(t) & 0x30F) == tw_void_pointer;
}
inline int base_of(const type_desc& t) { return t.bytes[0] & bt_mask; }

// A long long (read as C99) is a long or unsigned long whose last byte
// holds this mark; no derivation byte has this value, and the chain of a
// marked type stops short of that byte (nine derivations at most), so the
// walks along a chain never reach it.  Every other type keeps that byte 0,
// which leaves their descriptors as they were.
constexpr int long_long_byte = type_bytes - 1;
constexpr uint8_t long_long_mark = 0x04;
inline bool is_long_long(const type_desc& t) { return t.bytes[long_long_byte] == long_long_mark; }
inline void set_long_long(type_desc& t, bool on) {
    t.bytes[long_long_byte] = on ? long_long_mark : 0;
}
inline int outer_kind(const type_desc& t) { return t.bytes[1] & d_kind_mask; }
// Number of derivation bytes in the chain.
int derivation_count(const type_desc& t);

// One 4-byte cell of a derivation list.  An array cell holds the dimension
// (0 for []); a function cell holds a reference to the parameter list, 0 when
// the declarator had no prototype.  Parameter lists are referred to by a
// 32-bit handle so that a cell stays 4 bytes wide; use the accessors below.
struct deriv_cell {
    int32_t value;
};
static_assert(sizeof(deriv_cell) == 4);

inline int32_t cell_dimension(const deriv_cell* c) { return c ? c->value : 0; }
inline void set_cell_dimension(deriv_cell* c, int32_t n) { c->value = n; }
param_list* cell_params(const deriv_cell* c);        // null: no prototype
void set_cell_params(deriv_cell* c, param_list* p);  // p may be null
// A derivation list of n zeroed cells from the SBS pool (null for n = 0).
deriv_cell* deriv_list_new(int n);

// One parameter of a prototype; the first four fields match the type fields
// of a symbol and of a node.
struct param_entry {
    deriv_cell* deriv;
    type_desc type;
    int32_t line;
    struct strct* strct;
    const char* name;  // null for an unnamed parameter; "..." marks variadic
};

// count == 0 means (void).  Allocated in one piece from the heap.
struct param_list {
    int16_t count;
    param_entry entries[];
};
param_list* param_list_new(int count);  // zeroed entries
bool param_list_variadic(const param_list* p);

// The type fields of a symbol, node or parameter entry.
struct typed_view {
    deriv_cell* deriv;
    const type_desc* type;
    const struct strct* strct;
};
typed_view view_of(const symbol* s);
typed_view view_of(const node* n);
typed_view view_of(const param_entry* p);
inline typed_view view_of(typed_view v) { return v; }

// The type one derivation further in: bytes 2-11 move to 1-10, byte 11
// becomes 0.  A caller keeping a derivation list steps it by one cell when
// the removed byte was an array or function byte.
void outermost_removed(type_desc& t);

// Adds a derivation byte outside the chain: bytes 1-10 move to 2-11, byte 1
// becomes `byte`.  "type is too complicated" when the chain then fills the
// descriptor.  byte 0 adds a pointer with the distance of the new byte 2, or
// of the base byte when that has none (address-of).
void add_derivation(type_desc& t, uint8_t byte);

// Size in bytes: arrays multiply their dimensions, a function is 0, a
// pointer 4, a base type its size (struct and union: the strct's size).
int32_t type_size(typed_view v);
int32_t type_size_even(typed_view v);  // rounded up to even (argument offsets)
int32_t base_size(const type_desc& t, const struct strct* st);  // no derivations

// Type comparison modes: 0 exact; 82 (assignment) ignores const on both
// levels, distance of the outer byte and bytes 2-3; any other mode ignores
// const on bytes 0 and 1.
int types_equal(typed_view a, typed_view b, int mode);
// Parameter lists match when either is missing or each pair of parameters
// has the same type apart from the parameters' own qualifiers.
int params_equal(const param_list* a, const param_list* b);

// A parameter's own qualifiers (those of the object, not of what it points
// to) are dropped: they do not belong to the function's type.
void drop_top_qualifiers(type_desc& t);
// The type of an argument passed without a prototype: char and short become
// int (unsigned short unsigned int, both being 2 bytes), float double.
void promote_argument(type_desc& t);
// A prototype entry against a parameter of a definition, both without their
// own qualifiers; `promoted` takes the parameter after the argument
// promotions (an identifier-list definition).
bool parameter_matches(const param_entry* entry, typed_view param, bool promoted);
// A prototype that a call without one could meet: no "..." and no
// parameter that the argument promotions would change.
bool callable_without_prototype(const param_list* p);

template <class A, class B>
inline int types_equal(const A* a, const B* b, int mode) {
    return types_equal(view_of(a), view_of(b), mode);
}
template <class A>
inline int32_t type_size(const A* a) { return type_size(view_of(a)); }
template <class A>
inline int32_t type_size_even(const A* a) { return type_size_even(view_of(a)); }

void reset_types();  // forgets the parameter-list handles (tests)

}  // namespace pass1
