// struct, union and enum specifiers.
//
// A tag is a symbol in name space 2 whose strct describes the body; every
// tag gets its strct the first time it is named, so a reference before the
// body (`struct s *p;`) and the body itself share one record.  A body
// without a tag gets an invented one ("%anon" and a letter, the module
// number and a counter) so that pass 2 can tell the anonymous types of the
// modules apart.  Bodies nest: the current strct, the open bit-field unit
// and the member buffer are saved around each.
//
// Members are packed: no alignment bytes.  Bit fields share 16-bit units
// (int, unsigned, short) or 8-bit units (char); a field that does not fit
// the open unit starts a new one, and an ordinary member after a unit
// starts after the unit's used bytes.  The member array records a gap
// marker before a member that begins after such a closed unit.
//
// A body nested past nesting_limit is skipped as "type is too
// complicated", and a second body of a tag whose first is still being read
// (`struct D { struct D { int x; } d; }`) is "redeclaration" and gets a
// strct of its own: read into the open one, it would make the type contain
// itself.
#include "pass1/decl/tags.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "common/heap.h"
#include "common/pools.h"
#include "pass1/decl/binding.h"
#include "pass1/decl/decl_state.h"
#include "pass1/decl/declarators.h"
#include "pass1/decl/external_defs.h"
#include "pass1/decl/record_pools.h"
#include "pass1/decl/specifiers.h"
#include "pass1/decl/symbols.h"
#include "pass1/report/dialect.h"
#include "pass1/report/diagnostics.h"
#include "pass1/report/settings.h"
#include "pass1/expr/expr_parser.h"
#include "pass1/preproc/lexer.h"
#include "pass1/preproc/source_input.h"

namespace pass1 {

namespace {

// The part of the declaration state that belongs to one body.
struct body_state {
    strct* current;
    uint8_t bit_position;
    symbol** buffer;
    int16_t used;
    int16_t counter;
    bool struct_body;
    symbol* declared_symbol;
};

body_state save_body() {
    return {decl.current_strct, decl.bit_position, decl.member_buffer, decl.member_used,
            decl.member_counter, decl.struct_body, decl.declared_symbol};
}

void restore_body(const body_state& b) {
    decl.current_strct = b.current;
    decl.bit_position = b.bit_position;
    decl.member_buffer = b.buffer;
    decl.member_used = b.used;
    decl.member_counter = b.counter;
    decl.struct_body = b.struct_body;
    decl.declared_symbol = b.declared_symbol;
}

void put_entry(symbol* s) {
    if (decl.member_buffer && decl.member_used < member_buffer_room - 1)
        decl.member_buffer[decl.member_used++] = s;
}

// A member or enumerator enters the body's buffer, behind a gap marker when
// it begins after a closed bit-field unit.
void enter_member(symbol* s, bool after_gap) {
    if (++decl.member_counter >= member_buffer_room) {
        report(msg::too_many_members);
        decl.member_counter = int16_t(decl.member_counter - 256);
        decl.member_used = int16_t(decl.member_used > 256 ? decl.member_used - 256 : 0);
    }
    if (after_gap) put_entry(gap_marker);
    put_entry(s);
}

// The tag invented for a body without one: %anonS4_1 and the like.
symbol* anonymous_tag(int keyword) {
    char name[48];
    char letter = keyword == kw_struct ? 'S' : keyword == kw_union ? 'U' : 'E';
    std::snprintf(name, sizeof name, "%%anon%c%d_%d", letter, int(settings.module_number),
                  int(++decl.anonymous_bodies));
    int16_t saved = lexer.name_space_request;
    lexer.name_space_request = ns_tag;
    lookup(name);
    lexer.name_space_request = saved;
    return lexer.current_symbol;
}

// Members after a broken member declaration: the rest of the declaration
// is skipped up to its `;` and reading goes on, so that one bad member does
// not end the body.  A `{` or the end of input gives up.
bool recover_in_body() {
    if (peek_token() == tk_eof) return false;
    report(msg::declaration_syntax);
    skip_to_separator(get_token());
    int t = get_token();
    if (t == tk_semi) return true;
    lexer.pushback = int16_t(t);
    return false;
}

// The bits of the storage unit a field of type t lives in; 0 when t (its
// qualifiers and derivations included) cannot be a field.
int field_unit_bits(const type_desc& t) {
    switch (type_word(t)) {
    case bt_int: case bt_unsigned: case bt_short: case bt_ushort: return 16;
    case bt_char: case bt_uchar: return 8;
    default: return 0;
    }
}

// The members of a body past the nesting bound, up to its closing '}'
// (left for the caller) or whatever else closes it.
void skip_body() {
    for (;;) {
        skip_balanced();
        int t = get_token();
        if (t != tk_semi && t != tk_comma) {
            lexer.pushback = int16_t(t);
            return;
        }
    }
}

bool body_open(const strct* st) {
    for (const strct* open : decl.open_bodies)
        if (open == st) return true;
    return false;
}

int32_t read_members_from(int context, int32_t size, node** head, node** tail) {
    for (;;) {
        symbol spec{};
        int16_t code = int16_t(context);
        if (!read_specifiers(code, &spec)) break;
        bool members = context == ctx_member || context == ctx_union_member;
        size = read_declarator_list(members ? context : code, &spec, size, head, tail);
    }
    return size;
}

// { member-declarations } or { enumerator-list }: the body of st.
void read_body(strct* st, symbol* tag, int keyword) {
    if (!enter_nesting()) {
        skip_body();
        return;
    }
    decl.open_bodies.push_back(st);
    body_state saved = save_body();
    std::vector<symbol*> buffer(member_buffer_room, nullptr);
    decl.current_strct = st;
    decl.bit_position = 0;
    decl.member_buffer = buffer.data();
    decl.member_used = 0;
    decl.member_counter = 2;
    if (st->size != 0 || st->member_count != 0) report(msg::redeclaration, tag->name);
    int32_t size = 0;
    if (keyword == kw_enum) {
        decl.struct_body = false;
        symbol spec{};
        spec.strct = st;
        read_declarator_list(ctx_enumerator, &spec, 0, nullptr, nullptr);
        size = 2;
    } else {
        decl.struct_body = true;
        int context = keyword == kw_struct ? ctx_member : ctx_union_member;
        for (;;) {
            size = read_members_from(context, size, nullptr, nullptr);
            if (peek_token() == tk_rbrace || !recover_in_body()) break;
        }
        size += member_layout(type_desc{}, size, 0);
    }
    int used = decl.member_used;
    int16_t counter = decl.member_counter;
    restore_body(saved);
    decl.open_bodies.pop_back();
    leave_nesting();
    auto* members = static_cast<symbol**>(heap_alloc(uint32_t(sizeof(symbol*) * (used + 1))));
    if (members) {
        std::memcpy(members, buffer.data(), sizeof(symbol*) * size_t(used));
        members[used] = nullptr;
        heap_extra_bytes += int32_t(sizeof(symbol*) * (used + 1));
    }
    st->members = members;
    st->size = int16_t(uint16_t(uint32_t(size)));
    st->member_count = counter;
}

}  // namespace

// struct-or-union-or-enum-specifier:
//     (struct | union | enum) [ identifier ] [ { body } ]
strct* read_tag_specifier(int member_context, int keyword) {
    int tag_kind = keyword == kw_enum ? kind_enum_tag : kind_struct_tag;
    lexer.name_space_request = ns_tag;
    int t = get_token();
    symbol* tag = nullptr;
    strct* st = nullptr;
    bool other_kind = false;
    if (t == tk_ident && lexer.current_symbol) {
        tag = lexer.current_symbol;
        lexer.name_space_request = int16_t(member_context);
        t = get_token();
        if (t == tk_lbrace && tag->level < syms.scope_level) shadow(tag);
        if (tag->kind == kind_none) {
            tag->kind = uint8_t(tag_kind);
            st = strct_new();
            st->tag = tag;
            tag->strct = st;
        } else {
            if (tag->kind != tag_kind) {
                report(msg::tag_redeclaration, tag->name);
                other_kind = true;
            }
            st = tag->strct;
        }
    } else {
        st = strct_new();
    }
    lexer.name_space_request = ns_ordinary;
    if (t != tk_lbrace) {
        lexer.pushback = int16_t(t);
        if (!tag) {
            report(msg::declaration_syntax);
            skip_to_separator(get_token());
            if (peek_token() == tk_semi) get_token();
            return nullptr;
        }
        if (other_kind) report(msg::bad_struct_union_enum_name);
        if (keyword == kw_enum && !st) report(msg::enumerator_list_needed, tag->name);
        return st;
    }
    if (!st) {
        st = strct_new();
        st->tag = tag;
        tag->strct = st;
    }
    if (body_open(st)) {
        report(msg::redeclaration, tag->name);
        st = strct_new();
        st->tag = tag;
    }
    if (!tag) {
        tag = anonymous_tag(keyword);
        tag->kind = uint8_t(tag_kind);
        set_type_word(tag->type, uint16_t(keyword));
        tag->strct = st;
        st->tag = tag;
    }
    read_body(st, tag, keyword);
    t = get_token();
    if (t != tk_rbrace) {
        report(msg::declaration_syntax);
        lexer.pushback = int16_t(t);
        return st;
    }
    set_type_word(tag->type, uint16_t(keyword));
    return st;
}

int32_t read_member_declarations(int context) {
    return read_members_from(context, 0, nullptr, nullptr);
}

void read_block_declarations(node** head, node** tail) {
    read_members_from(ctx_ordinary, 0, head, tail);
}

int32_t member_layout(const type_desc& t, int32_t offset, int width) {
    if (width == 0) {
        int32_t skip = 0;
        if (decl.bit_position) {
            skip = (decl.bit_position + 7) / 8;
            decl.bit_position = 0;
        }
        return skip;
    }
    int unit_bits = field_unit_bits(t);
    if (unit_bits == 0) {
        report(msg::bad_field_type);
        return 0;
    }
    int32_t unit_bytes = unit_bits / 8;
    (void)offset;
    if (width > unit_bits) report(msg::field_too_long);
    if (decl.bit_position + width <= unit_bits) return 0;
    decl.bit_position = 0;
    return unit_bytes;
}

symbol* member_record(symbol* s) {
    // The current body's record of this name, if it has one, is among the
    // newest: a further record goes in right after the first.  Looking a
    // few deep finds it (a repeated member is a redeclaration) without
    // walking the records of every body that ever used the name.
    constexpr int nearest = 8;
    int looked = 0;
    for (symbol* r = s; r && looked <= nearest;
         r = (r->flags & sf_more_members) ? r->side_next : nullptr, looked++)
        if (r->owner == decl.current_strct) return r;
    symbol* fresh = symbol_new();
    int32_t line = fresh->line;
    const char* file = fresh->file;
    copy_symbol(fresh, s);
    s->flags |= sf_more_members;
    fresh->kind = kind_none;
    fresh->flags = ns_member | sf_more_members;
    fresh->deriv = nullptr;
    std::memset(&fresh->type, 0, sizeof fresh->type);
    fresh->strct = nullptr;
    fresh->owner = decl.current_strct;
    fresh->value = 0;
    fresh->hash_next = nullptr;
    fresh->scope_next = nullptr;
    fresh->outer = nullptr;
    fresh->line = line;
    fresh->file = file;
    fresh->level = uint8_t(syms.scope_level);
    fresh->freed = 0;
    s->side_next = fresh;
    return fresh;
}

int16_t bind_member(symbol* s, int32_t offset) {
    int32_t size = type_size(s);
    // A member declared `[]` (the last, a C99 flexible array member).
    if (size == 0 && outer_kind(s->type) == d_array && cell_dimension(s->deriv) == 0 && warn_on(sw_c99) &&
        !settings.c99_input)
        accept_c99("a flexible array member");
    int32_t skip;
    if (peek_token() == tk_colon && field_unit_bits(s->type) == 0) {
        // A field of a type that cannot be one stays an ordinary member:
        // its type, and the strct a struct, union, enum or pointer to one
        // needs, must not give way to a width and position.
        get_token();
        report(msg::bad_field_type);
        const_expr();
        skip = member_layout(s->type, offset, 0);
    } else if (peek_token() == tk_colon) {
        get_token();
        int32_t width = const_expr();
        skip = member_layout(s->type, offset, int(width));
        s->flags |= sf_bit_field;
        s->bit_field.width = int16_t(width);
        s->bit_field.position = decl.bit_position;
        decl.bit_position = uint8_t(decl.bit_position + uint32_t(width));
        size = 0;
    } else {
        skip = member_layout(s->type, offset, 0);
    }
    s->value = int16_t(uint16_t(uint32_t(offset + skip)));
    s->owner = decl.current_strct;
    enter_member(s, skip != 0);
    return int16_t(uint16_t(uint32_t(size + skip)));
}

int16_t unnamed_bit_field(const symbol* spec, int32_t offset) {
    int32_t width = const_expr();
    int32_t skip = member_layout(spec->type, offset, int(width));
    decl.bit_position = uint8_t(decl.bit_position + uint32_t(width));
    return int16_t(skip);
}

namespace {

// The members of an anonymous body, named as the current body's at offset
// at; those of an anonymous body within it too.  Bodies nest no deeper
// than declarations can, and depth bounds the walk however they were made.
void name_members_of(const strct* inner, int32_t at, int depth) {
    if (!inner->members || depth > 64) return;
    for (symbol** m = inner->members; *m; m++) {
        if (*m == gap_marker) continue;
        if (!(*m)->name) {
            if ((*m)->strct) name_members_of((*m)->strct, at + uint16_t((*m)->value), depth + 1);
            continue;
        }
        lexer.name_space_request = ns_member;
        lookup((*m)->name);
        symbol* s = lexer.current_symbol;
        if (s->owner) s = member_record(s);
        s->type = (*m)->type;
        s->deriv = (*m)->deriv;
        s->flags = uint16_t(s->flags | ((*m)->flags & sf_bit_field));
        if ((*m)->flags & sf_bit_field) s->bit_field = (*m)->bit_field;
        else s->strct = (*m)->strct;
        s->kind = kind_member;
        s->line = (*m)->line;
        s->value = int16_t(uint16_t(uint32_t(at + uint16_t((*m)->value))));
        s->owner = decl.current_strct;
    }
}

}  // namespace

int16_t anonymous_member(const symbol* spec, int32_t offset) {
    const strct* inner = spec->strct;
    int base = base_of(spec->type);
    if (!c99_readable() || !inner || !inner->members || outer_kind(spec->type) != d_none ||
        (base != bt_struct && base != bt_union) || !inner->tag || !inner->tag->name ||
        inner->tag->name[0] != '%')
        return -1;
    note_c11(base == bt_struct ? "an anonymous struct" : "an anonymous union");
    int32_t skip = member_layout(spec->type, offset, 0);
    int32_t at = offset + skip;
    name_members_of(inner, at, 0);
    symbol* whole = symbol_new();
    if (!whole) return int16_t(uint16_t(uint32_t(inner->size + skip)));
    const char* file = whole->file;
    *whole = symbol{};
    whole->file = file;
    whole->kind = kind_member;
    whole->flags = ns_member;
    whole->type = spec->type;
    whole->strct = spec->strct;
    whole->line = lexer.token_line;
    whole->level = uint8_t(syms.scope_level);
    whole->value = int16_t(uint16_t(uint32_t(at)));
    whole->owner = decl.current_strct;
    enter_member(whole, skip != 0);
    return int16_t(uint16_t(uint32_t(inner->size + skip)));
}

void bind_enumerator(symbol* s, int32_t value) {
    if (type_word(s->type) != bt_int) report(msg::illegal_enumeration, s->name);
    s->kind = kind_enum_const;
    s->value = int16_t(uint16_t(uint32_t(value)));
    s->owner = decl.current_strct;
    enter_member(s, false);
}

}  // namespace pass1
