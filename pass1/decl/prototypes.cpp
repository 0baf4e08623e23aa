// Prototype lines.  A declaration prints from the outermost derivation in:
// each pointer, array or function byte wraps the declarator text built so
// far ("*d", "(*d)" before an array or function, "d[4]", "d(params)"), and
// the base type goes in front.  A parameter list prints each entry the same
// way.  The texts grow as needed, so no prototype is cut short.
#include "pass1/decl/prototypes.h"

#include <cstdio>

#include "pass1/decl/decl_state.h"
#include "pass1/decl/symbols.h"
#include "pass1/decl/types.h"
#include "pass1/driver/symbol_records.h"
#include "pass1/report/output_handles.h"
#include "pass1/report/settings.h"

namespace pass1 {

namespace {

constexpr const char* standard_type_names[11] = {
    "char", "unsigned char", "short", "unsigned short", "int", "unsigned",
    "long", "unsigned long", "float", "double", "long double",
};
constexpr int void_pointer_entry = 11;
constexpr int macro_entry = 12;
constexpr int pseudo_void = 15;  // base code of the void in a plain void *
constexpr int max_listed_params = 4096;  // guards against a damaged chain

// Table entry of an arithmetic base code (and of 15), else -1.
int type_name_entry(int base) {
    switch (base) {
    case bt_char: return 0;
    case bt_uchar: return 1;
    case bt_short: return 2;
    case bt_ushort: return 3;
    case bt_int: return 4;
    case bt_unsigned: return 5;
    case bt_long: return 6;
    case bt_ulong: return 7;
    case bt_float: return 8;
    case bt_double: return 9;
    case bt_long_double: return 10;
    case pseudo_void: return void_pointer_entry;
    default: return -1;
    }
}

std::string type_name(int base, const struct strct* st) {
    int entry = type_name_entry(base);
    if (entry >= 0) {
        if (settings.type_names[entry]) return settings.type_names[entry];
        return entry < 11 ? standard_type_names[entry] : "void";
    }
    if (base == bt_void) return "void";
    if (base == bt_struct || base == bt_union || base == bt_enum) {
        const symbol* tag = st ? st->tag : nullptr;
        if (!tag || !tag->name) return base == bt_struct ? "struct" : base == bt_union ? "union" : "enum";
        if (tag->kind == kind_typedef) return tag->name;
        int tag_base = base_of(tag->type);
        const char* word = tag_base == bt_union ? "union " : tag_base == bt_enum ? "enum " : "struct ";
        std::string text(word);
        return text += tag->name;
    }
    return "int";
}

// A base byte whose type word (with the byte after it) makes a plain void *
// prints its void through entry 11.
uint8_t with_void_pointer_rule(uint8_t base, const type_desc& t) {
    if ((type_word(t) & 0x30F) == tw_void_pointer) return uint8_t((base & 0xF0) | pseudo_void);
    return base;
}

// The type an argument of an old-style definition arrives with: the
// default promotions turn float into double and the types narrower than
// int into int (unsigned short into unsigned, as int is no wider).  A
// prototype that kept the declared type would not match the definition.
uint8_t promoted_base(uint8_t base, const type_desc& t) {
    if (t.bytes[1] != 0) return base;
    int code = base & bt_mask, to = code;
    if (code == bt_float) to = bt_double;
    else if (code == bt_char || code == bt_uchar || code == bt_short) to = bt_int;
    else if (code == bt_ushort) to = bt_unsigned;
    return uint8_t((base & 0xF0) | to);
}

bool is_variadic_text(const std::string& d) { return d == "va_alist" || d == "..."; }

void append_params(std::string& out, const param_list* list) {
    if (list->count == 0) out += "void";
    for (int i = 0; i < list->count; i++) {
        const param_entry& e = list->entries[i];
        if (i) out += ", ";
        print_declaration(out, e.name ? e.name : "", e.type.bytes + 1, max_derivations, e.deriv,
                          with_void_pointer_rule(e.type.bytes[0], e.type), e.strct);
    }
}

const char* open_list() { return settings.proto_dollar ? "((" : "("; }
const char* close_list() { return settings.proto_dollar ? "))" : ")"; }
std::string macro_name() {
    return std::string(" ") + (settings.type_names[macro_entry] ? settings.type_names[macro_entry] : "P");
}

}  // namespace

void qualifier_texts(std::string& distance, std::string& qualifiers, uint8_t flags) {
    switch (flags & dist_mask) {
    case dist_huge: distance = "huge "; break;
    case dist_far: distance = "far "; break;
    case dist_near: distance = "near "; break;
    default: distance.clear(); break;
    }
    qualifiers.clear();
    if (flags & tq_const) qualifiers = "const ";
    if (flags & tq_volatile) qualifiers += "volatile ";
}

void print_declaration(std::string& out, std::string d, const uint8_t* bytes, int count,
                       const deriv_cell* cells, uint8_t base, const struct strct* st) {
    std::string dist, qual;
    for (;;) {
        if (is_variadic_text(d)) {
            out += "...";
            return;
        }
        if (count <= 0 || *bytes == 0) break;
        uint8_t b = *bytes++;
        count--;
        qualifier_texts(dist, qual, b);
        int kind = b & d_kind_mask;
        if (kind == d_pointer) {
            int next = count > 0 ? *bytes & d_kind_mask : d_none;
            if (next == d_array || next == d_function) d = "(" + dist + "*" + qual + d + ")";
            else d = dist + "*" + qual + d;
        } else if (kind == d_array) {
            for (;;) {
                char dim[24];
                std::snprintf(dim, sizeof dim, "[%ld]", long(cell_dimension(cells)));
                d += dim;
                if (cells) cells++;
                if (count <= 0 || (*bytes & d_kind_mask) != d_array) break;
                bytes++;
                count--;
            }
        } else if (kind == d_function) {
            const param_list* list = cells ? cell_params(cells) : nullptr;
            if (list) {
                if (b & td_interrupt) qual = "interrupt ";
                d = qual + dist + d + (settings.proto_dollar ? macro_name() : "") + open_list();
                append_params(d, list);
                d += close_list();
            } else {
                d += "()";
            }
            if (cells) cells++;
        } else {
            break;
        }
    }
    qualifier_texts(dist, qual, base);
    out += qual + type_name(base & bt_mask, st) + " " + dist + d;
}

std::string prototype_text(const symbol* f, const symbol* first_param) {
    std::string d;
    if (f->type.bytes[1] & td_interrupt) d = "interrupt ";
    d += f->name ? f->name : "";
    d += settings.proto_dollar ? macro_name() + "((" : "(";
    if (!first_param) d += "void";
    bool old_style = !(f->deriv && cell_params(f->deriv));
    int listed = 0;
    for (const symbol* p = first_param; p && listed < max_listed_params; p = p->side_next, listed++) {
        if (p != first_param) d += ", ";
        uint8_t base = with_void_pointer_rule(p->type.bytes[0], p->type);
        if (old_style) base = promoted_base(base, p->type);
        print_declaration(d, p->name ? p->name : "", p->type.bytes + 1, max_derivations, p->deriv,
                          base, p->strct);
    }
    d += close_list();

    std::string line = f->kind == kind_static ? "static " : "";
    uint8_t base = f->type.bytes[0];
    if ((base & bt_mask) == bt_void && (f->type.bytes[2] & d_kind_mask) == d_pointer &&
        f->type.bytes[3] == 0)
        base = uint8_t((base & 0xF0) | pseudo_void);
    print_declaration(line, d, f->type.bytes + 2, max_derivations - 1, f->deriv ? f->deriv + 1 : nullptr,
                      base, f->strct);
    return line;
}

}  // namespace pass1

namespace pass1 {

void write_prototype(symbol* f) {
    if (!outputs.records || !f || outer_kind(f->type) != d_function) return;
    std::string line(1, '#');
    line += prototype_text(f, decl.params_first);
    line += ";\n";
    record_write(line.data());
}

}  // namespace pass1
