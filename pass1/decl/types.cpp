// Type descriptors and the operations every part shares on them: moving a
// derivation in or out, the size of a type, and type equality in its modes.
//
// A function cell of a derivation list is 4 bytes wide, too narrow for a
// pointer here, so it holds a handle: parameter lists are numbered when they
// are made (the number is kept just before the list) and a two-level table
// turns the number back into the list.
#include "pass1/decl/types.h"

#include <cstring>

#include "common/heap.h"
#include "common/pools.h"
#include "pass1/decl/symbols.h"
#include "pass1/expr/node.h"
#include "pass1/report/diagnostics.h"

namespace pass1 {

namespace {

// Sizes of the base codes; struct and union come from their strct.
constexpr int8_t base_sizes[16] = {2, 2, 1, 1, 2, 2, 4, 4, 4, 8, 0, 0, 1, 2, 10, 0};

// Handle table: pages of 1024 list pointers under a directory of pages.
constexpr int page_lists = 1024;
constexpr int max_pages = 8000;
constexpr uint32_t handle_prefix = 8;  // bytes before a param_list: its handle

struct handle_table {
    param_list*** pages = nullptr;  // max_pages entries once allocated
    int32_t next = 1;               // next handle; 0 means "no list"
};
handle_table handles;

int32_t register_list(param_list* p) {
    int32_t h = handles.next;
    int page = h / page_lists;
    if (page >= max_pages) diag_internal("too many prototypes");
    if (!handles.pages)
        handles.pages = static_cast<param_list***>(
            heap_calloc(max_pages, sizeof(param_list**)));
    if (!handles.pages[page])
        handles.pages[page] = static_cast<param_list**>(
            heap_calloc(page_lists, sizeof(param_list*)));
    handles.pages[page][h % page_lists] = p;
    handles.next++;
    return h;
}

}  // namespace

int derivation_count(const type_desc& t) {
    int n = 0;
    while (n < max_derivations && t.bytes[n + 1] != 0) n++;
    return n;
}

param_list* param_list_new(int count) {
    if (count < 0) count = 0;
    uint32_t bytes = handle_prefix + sizeof(param_list) + uint32_t(count) * sizeof(param_entry);
    auto* block = static_cast<uint8_t*>(heap_alloc(bytes));
    if (!block) return nullptr;
    std::memset(block, 0, bytes);
    auto* p = reinterpret_cast<param_list*>(block + handle_prefix);
    p->count = int16_t(count);
    int32_t h = register_list(p);
    std::memcpy(block, &h, sizeof h);
    return p;
}

bool param_list_variadic(const param_list* p) {
    if (!p || p->count <= 0) return false;
    const char* name = p->entries[p->count - 1].name;
    return name && std::strcmp(name, "...") == 0;
}

param_list* cell_params(const deriv_cell* c) {
    if (!c || c->value <= 0 || c->value >= handles.next || !handles.pages) return nullptr;
    return handles.pages[c->value / page_lists][c->value % page_lists];
}

void set_cell_params(deriv_cell* c, param_list* p) {
    int32_t h = 0;
    if (p) std::memcpy(&h, reinterpret_cast<uint8_t*>(p) - handle_prefix, sizeof h);
    c->value = h;
}

deriv_cell* deriv_list_new(int n) {
    return n > 0 ? static_cast<deriv_cell*>(sbs_take(n)) : nullptr;
}

typed_view view_of(const symbol* s) { return {s->deriv, &s->type, s->strct}; }
typed_view view_of(const node* n) { return {n->deriv, &n->type, n->strct}; }
typed_view view_of(const param_entry* p) { return {p->deriv, &p->type, p->strct}; }

namespace {

// The chain moves by one byte through a copy of fixed size, which the
// compiler does in registers (a memmove of the overlapping bytes is a call).
void shift_out(type_desc& t) {
    uint8_t chain[type_bytes - 2];
    std::memcpy(chain, t.bytes + 2, sizeof chain);
    std::memcpy(t.bytes + 1, chain, sizeof chain);
    t.bytes[type_bytes - 1] = 0;
}

void shift_in(type_desc& t, uint8_t byte) {
    uint8_t chain[type_bytes - 2];
    std::memcpy(chain, t.bytes + 1, sizeof chain);
    std::memcpy(t.bytes + 2, chain, sizeof chain);
    if (byte == 0) {
        uint8_t distance = t.bytes[2] & dist_mask;
        if (!distance) distance = t.bytes[0] & dist_mask;
        byte = uint8_t(d_pointer | distance);
    }
    t.bytes[1] = byte;
}

// A long long keeps its mark in the last byte when its chain moves, and
// its chain leaves the byte before the mark free.
[[gnu::noinline, gnu::cold]] void long_long_removed(type_desc& t) {
    set_long_long(t, false);
    shift_out(t);
    set_long_long(t, true);
}

[[gnu::noinline, gnu::cold]] void long_long_added(type_desc& t, uint8_t byte) {
    set_long_long(t, false);
    shift_in(t, byte);
    if (t.bytes[type_bytes - 1] != 0 || t.bytes[type_bytes - 2] != 0) report(msg::type_too_complicated);
    t.bytes[type_bytes - 2] = 0;
    set_long_long(t, true);
}

}  // namespace

void outermost_removed(type_desc& t) {
    if (is_long_long(t)) [[unlikely]] return long_long_removed(t);
    shift_out(t);
}

void add_derivation(type_desc& t, uint8_t byte) {
    if (is_long_long(t)) [[unlikely]] return long_long_added(t, byte);
    shift_in(t, byte);
    if (t.bytes[type_bytes - 1] != 0) report(msg::type_too_complicated);
}

int32_t base_size(const type_desc& t, const strct* st) {
    int base = base_of(t);
    if (base == bt_struct || base == bt_union) return st ? uint16_t(st->size) : 0;
    if (base == bt_invalid) diag_internal("unknown type 0x%lx", (unsigned long)type_low32(t));
    int32_t size = base_sizes[base];
    if (size == 4 && is_long_long(t)) [[unlikely]] size = 8;  // only a long is marked
    return size;
}

int32_t type_size(typed_view v) {
    const type_desc& t = *v.type;
    uint32_t count = 1;
    int cell = 0;
    int i = 1;
    for (; i < type_bytes && (t.bytes[i] & d_kind_mask) == d_array; i++, cell++)
        count *= uint32_t(cell_dimension(v.deriv ? v.deriv + cell : nullptr));
    int kind = i < type_bytes ? t.bytes[i] & d_kind_mask : d_none;
    uint32_t size;
    if (kind == d_function)
        size = 0;
    else if (kind == d_pointer)
        size = 4;
    else
        size = uint32_t(base_size(t, v.strct));
    return int32_t(count * size);
}

int32_t type_size_even(typed_view v) {
    return int32_t((uint32_t(type_size(v)) + 1) & ~1u);
}

void drop_top_qualifiers(type_desc& t) {
    int outer = outer_kind(t);
    if (outer == d_none) t.bytes[0] &= uint8_t(~(tq_const | tq_volatile));
    else if (outer == d_pointer || outer == d_array) t.bytes[1] &= uint8_t(~(tq_const | tq_volatile));
}

void promote_argument(type_desc& t) {
    if (outer_kind(t) != d_none) return;
    int promoted;
    switch (base_of(t)) {
    case bt_char: case bt_uchar: case bt_short: promoted = bt_int; break;
    case bt_ushort: promoted = bt_unsigned; break;
    case bt_float: promoted = bt_double; break;
    default: return;
    }
    t.bytes[0] = uint8_t((t.bytes[0] & ~bt_mask) | promoted);
}

bool parameter_matches(const param_entry* entry, typed_view param, bool promoted) {
    type_desc a = entry->type;
    type_desc b = *param.type;
    drop_top_qualifiers(a);
    drop_top_qualifiers(b);
    if (promoted) promote_argument(b);
    return types_equal(typed_view{entry->deriv, &a, entry->strct},
                       typed_view{param.deriv, &b, param.strct}, 0) != 0;
}

int params_equal(const param_list* a, const param_list* b) {
    if (!a || !b) return 1;
    if (a->count != b->count) return 0;
    for (int i = 0; i < a->count; i++)
        if (!parameter_matches(&a->entries[i], view_of(&b->entries[i]), false)) return 0;
    return 1;
}

bool callable_without_prototype(const param_list* p) {
    if (!p) return true;
    if (param_list_variadic(p)) return false;
    for (int i = 0; i < p->count; i++) {
        type_desc own = p->entries[i].type;
        drop_top_qualifiers(own);
        type_desc promoted = own;
        promote_argument(promoted);
        if (promoted.bytes[0] != own.bytes[0]) return false;
    }
    return true;
}

int types_equal(typed_view a, typed_view b, int mode) {
    const type_desc& ta = *a.type;
    const type_desc& tb = *b.type;
    // 1. The base byte and the first three derivation bytes under the mode's mask.
    uint32_t mask = 0xFFFFFFFFu;
    if (mode == 82)
        mask = 0x00001FDFu;  // const on both levels, the outer distance, bytes 2-3
    else if (mode != 0)
        mask = 0xFFFFDFDFu;  // const on bytes 0 and 1
    if ((type_low32(ta) & mask) != (type_low32(tb) & mask)) return 0;
    // 2. Bytes 4-11: chains of different length are different types.
    size_t rest = strnlen(reinterpret_cast<const char*>(tb.bytes + 4), type_bytes - 4);
    if (strnlen(reinterpret_cast<const char*>(ta.bytes + 4), type_bytes - 4) != rest) return 0;
    if (std::memcmp(ta.bytes + 4, tb.bytes + 4, rest) != 0) return 0;
    if (is_long_long(ta) != is_long_long(tb)) return 0;
    // 3. Tagged types must be the same body.
    int base = base_of(ta);
    if ((base == bt_struct || base == bt_union || base == bt_enum) && a.strct != b.strct)
        return 0;
    // 4. Dimensions and prototypes, one cell per array or function byte.
    int cell = 0;
    for (int i = 1; i < type_bytes && ta.bytes[i] != 0; i++) {
        int kind = ta.bytes[i] & d_kind_mask;
        if (kind != d_array && kind != d_function) continue;
        const deriv_cell* ca = a.deriv ? a.deriv + cell : nullptr;
        const deriv_cell* cb = b.deriv ? b.deriv + cell : nullptr;
        cell++;
        if (kind == d_array) {
            if (cell_dimension(ca) != cell_dimension(cb)) return 0;
            continue;
        }
        const param_list* pa = cell_params(ca);
        if (!pa) continue;
        const param_list* pb = cell_params(cb);
        if (!pb || !params_equal(pa, pb)) return 0;
    }
    return 1;
}

void reset_types() { handles = handle_table{}; }

}  // namespace pass1
