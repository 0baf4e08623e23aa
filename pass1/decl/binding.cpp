// Declaration binding.
//
// declare reads one declarator, composes its type and binds it to the
// symbol it names.  A record that already holds a declaration in the same
// scope is compared with the new one: array dimensions may be completed and
// a prototype may be added to a declaration without one, an `extern` may be
// followed by a definition, and anything else that differs is a
// redeclaration.  A record of an outer scope is shadowed first, so the
// comparison only ever sees the current scope.  Then the storage-class code
// decides what else happens: a member is laid out, an enumerator numbered, a
// parameter listed, an automatic object given its frame offset, an
// initialiser read.
#include "pass1/decl/binding.h"
#include "pass1/flow/flow_recorder.h"

#include <cstring>

#include "pass1/decl/decl_state.h"
#include "pass1/decl/declarators.h"
#include "pass1/decl/external_defs.h"
#include "pass1/decl/function_def.h"
#include "pass1/decl/initializers.h"
#include "pass1/decl/scope_checks.h"
#include "pass1/decl/specifiers.h"
#include "pass1/decl/symbols.h"
#include "pass1/decl/tags.h"
#include "pass1/decl/typedef_names.h"
#include "pass1/report/diagnostics.h"
#include "pass1/report/settings.h"
#include "pass1/preproc/lexer.h"
#include "pass1/preproc/source_input.h"

namespace pass1 {

namespace {

// Two declarations of one name have the same type descriptor: the same base
// byte and the same chain of derivations, byte for byte.
bool same_descriptor(const type_desc& a, const type_desc& b) {
    return std::memcmp(a.bytes, b.bytes, type_bytes) == 0;
}

int cells_of(const type_desc& t) {
    int cells = 0;
    for (int i = 1; i <= derivation_count(t); i++) {
        int kind = t.bytes[i] & d_kind_mask;
        if (kind == d_array || kind == d_function) cells++;
    }
    return cells;
}

deriv_cell* copy_cells(const declarator_buffer& b) {
    deriv_cell* cells = deriv_list_new(b.cell_count);
    if (cells) std::memcpy(cells, b.cells, sizeof(deriv_cell) * size_t(b.cell_count));
    return cells;
}

// The derivation cells of a redeclaration against those the symbol has.
// True when a difference was reported.
bool merge_cells(symbol* s, const declarator_buffer& b, bool defining) {
    if (b.cell_count == 0) {
        if (!s->deriv) return false;
        report(msg::redeclaration, s->name);
        s->deriv = nullptr;
        return true;
    }
    if (!s->deriv) {
        s->deriv = copy_cells(b);
        return false;
    }
    if (!same_descriptor(s->type, b.type) || cells_of(s->type) != b.cell_count) {
        report(msg::redeclaration, s->name);
        s->deriv = copy_cells(b);  // the new type is bound
        return true;
    }
    bool reported = false;
    int cell = 0;
    for (int i = 1; i <= derivation_count(s->type) && cell < b.cell_count; i++) {
        int kind = s->type.bytes[i] & d_kind_mask;
        if (kind != d_array && kind != d_function) continue;
        deriv_cell& old_cell = s->deriv[cell];
        const deriv_cell& new_cell = b.cells[cell];
        cell++;
        if (kind == d_array) {
            if (old_cell.value == 0) old_cell.value = new_cell.value;
            if (!reported && old_cell.value != new_cell.value) {
                report(msg::redeclaration, s->name);
                reported = true;
            }
            continue;
        }
        const param_list* old_list = cell_params(&old_cell);
        const param_list* new_list = cell_params(&new_cell);
        // A prototype after a declaration without one must take what a
        // call without a prototype passes.
        bool uncallable = !old_list && new_list && !callable_without_prototype(new_list);
        // A definition's parameters are checked against the earlier
        // prototype one by one when the arguments are set up; a definition
        // with a prototype after a declaration without one gives it one.
        if (new_list && defining) {
            if (!reported && uncallable) {
                report(msg::redeclaration, s->name);
                reported = true;
            }
            if (!old_list) old_cell.value = new_cell.value;
            continue;
        }
        bool differ = old_list ? !params_equal(old_list, new_list)
                               : !callable_without_prototype(new_list);
        if (!reported && new_list && differ) {
            report(msg::redeclaration, s->name);
            reported = true;
        }
        // The old list is not freed: typedefs and other declarations built
        // from it may still share it.
        if (new_list) old_cell.value = new_cell.value;
    }
    return reported;
}

bool external_code(int code) { return code == kind_extern || code == kind_external; }
int as_extern(int code) { return code == kind_extern_register ? kind_extern : code; }

enum class redeclaration { fresh, accepted, keeps_static, rejected };

// A second declaration of a name in the same scope.
redeclaration compare_declarations(const symbol* s, int code, const type_desc& type,
                                   bool is_function) {
    if (s->kind == kind_none) return redeclaration::fresh;
    int old_kind = as_extern(s->kind);
    int new_code = as_extern(code);
    bool equal = same_descriptor(s->type, type);
    if ((code == kind_undeclared_arg || code == kind_old_register) &&
        s->kind == kind_declarator_param)
        return redeclaration::accepted;
    if (new_code == kind_static && old_kind == kind_extern) return redeclaration::accepted;
    if (equal && ((external_code(new_code) && external_code(old_kind)) ||
                  (new_code == kind_static && old_kind == kind_static) ||
                  (new_code == kind_typedef && old_kind == kind_typedef)))
        return redeclaration::accepted;
    if (code == ctx_enumerator || code == kind_proto_param) return redeclaration::accepted;
    // An extern declaration after a static one, and a function definition
    // after a static declaration, refer to the static name.
    if (equal && old_kind == kind_static &&
        (new_code == kind_extern || (new_code == kind_external && is_function)))
        return redeclaration::keeps_static;
    return redeclaration::rejected;
}

void append_parameter(symbol* s) {
    // A record met twice after errors (a name declared again in a broken
    // list) stays where it is: linking it again would close the list into
    // a loop.
    for (const symbol* p = decl.params_first; p; p = p->side_next)
        if (p == s) return;
    s->side_next = nullptr;
    if (decl.params_last) decl.params_last->side_next = s;
    else decl.params_first = s;
    decl.params_last = s;
}

// void is the type of no object: only a pointer to it or a function
// returning it can be declared.
void check_void(const symbol* s) {
    if (base_of(s->type) != bt_void) return;
    int n = derivation_count(s->type);
    int innermost = n ? s->type.bytes[n] & d_kind_mask : d_none;
    if (innermost != d_pointer && innermost != d_function) report(msg::illegal_void_type, s->name);
}

void check_incomplete(const symbol* s) {
    if ((s->flags & sf_bit_field) || !s->strct) return;
    const strct* st = s->strct;
    if (st->member_count != 0) return;
    uint16_t word = type_word(s->type);
    const char* tag = st->tag && st->tag->name ? st->tag->name : "";
    if (word == bt_struct || word == bt_union)
        report(msg::kind_used_before_definition, word == bt_struct ? "struct" : "union", tag);
    else if (word == bt_enum)
        report(msg::enum_has_no_enumerators, tag);
}

// Tokens that may follow a declarator; anything else shows that its name
// was meant as a type name.
bool may_follow_declarator(int t) {
    switch (t) {
    case tk_keyword: case tk_lbrace: case tk_comma: case tk_ident: case tk_semi:
    case tk_rbrace: case tk_rparen: case tk_eof: case tk_assign:
        return true;
    default:
        return false;
    }
}

// A member that is itself const (no pointer between it and the const
// base type): its body could never be assigned.
bool const_member(const type_desc& t) {
    if (!(t.bytes[0] & tq_const)) return false;
    for (int i = 1; i <= derivation_count(t); i++)
        if ((t.bytes[i] & d_kind_mask) == d_pointer) return false;
    return true;
}

void allocate_auto(symbol* s) {
    decl.frame_offset -= type_size(s);
    s->value = int16_t(uint16_t(uint32_t(decl.frame_offset)));
    if (decl.frame_offset < decl.deepest_offset) decl.deepest_offset = decl.frame_offset;
}

}  // namespace

int16_t declare(int code, symbol* spec, int32_t offset, symbol* abstract_target, node** head,
                node** tail, int prototype_param) {
    // 1. No declarator, or an unnamed bit field.
    lexer.name_space_request = int16_t(code == ctx_member ? ns_member : ns_ordinary);
    int t = peek_token();
    if ((t == tk_semi || t == tk_rparen) && !abstract_target) {
        if (!settings.c99_reading || code != ctx_member || t != tk_semi) return 0;
        int16_t anonymous = anonymous_member(spec, offset);
        return anonymous >= 0 ? anonymous : 0;
    }
    if (t == tk_colon && code == ctx_member) {
        get_token();
        return unnamed_bit_field(spec, offset);
    }
    // 2. The declarator and its type.
    declarator_buffer buffer;
    type_desc derivations{};
    if (read_declarator(&buffer, abstract_target, &derivations, prototype_param)) return 0;
    compose_type(spec, &derivations, &buffer);
    symbol* s = decl.declared_symbol;
    // 3. A type name declares its target whatever the declarator named.
    if (abstract_target && !prototype_param) s = abstract_target;
    if (!s) return 0;
    // 4. A member name that another body has already used.
    if (code == ctx_member && s->owner) s = member_record(s);
    // 5. A name of an outer scope is shadowed (members have no scope).
    bool shadowed = s != &ellipsis_marker && s != abstract_target && code != ctx_member &&
                    s->level < syms.scope_level;
    if (shadowed) {
        shadow(s);
        bool function = (type_word(buffer.type) & tw_deriv) == tw_function;
        if (!prototype_param && !function) check_hidden_name(s, code);
    } else if (syms.scope_level == 0 && src.file_kind == 2 && warn_on(sw_shw)) {
        decl.library_names.insert(s);
    }
    decl.declared_symbol = s;
    // 6. Dimensions and prototypes against the earlier declaration.
    bool defining = syms.scope_level == 0 && outer_kind(buffer.type) == d_function &&
                    outer_kind(s->type) == d_function && starts_function_body(peek_token());
    bool reported = merge_cells(s, buffer, defining);
    // 7. Functions: block-scope ones are extern; some classes hold none.
    bool is_function = (type_word(buffer.type) & tw_deriv) == tw_function;
    if (is_function && code == kind_auto) code = kind_extern;
    if (is_function && !abstract_target && code != kind_static && code != kind_extern &&
        code != kind_external && code != kind_typedef)
        report(msg::bad_function_storage_class);
    // 8. A redeclaration in the same scope.
    redeclaration verdict = redeclaration::fresh;
    if (!reported) {
        verdict = compare_declarations(s, code, buffer.type, is_function);
        if (verdict == redeclaration::rejected) {
            report(msg::redeclaration, s->name);
            return 0;
        }
    }
    // 9. Binding.
    if (s->kind != kind_none && !(s->flags & sf_bit_field) && base_of(s->type) == bt_struct &&
        base_of(buffer.type) == bt_struct && s->strct != spec->strct)
        report(msg::struct_redeclared, s->name);
    s->type = buffer.type;
    if (spec->strct) s->strct = spec->strct;
    // 10. typedef.
    if (code == kind_typedef) {
        s->kind = kind_typedef;
        int base = base_of(s->type);
        strct* st = s->strct;
        if (outer_kind(s->type) == d_none && st && st->tag && syms.scope_level == 0 &&
            (base == bt_struct || base == bt_union || base == bt_enum) &&
            (st->tag->kind == kind_struct_tag || st->tag->kind == kind_enum_tag))
            st->tag = s;
        check_typedef(s);
        return 0;
    }
    // 11. A type name.
    if (abstract_target && !prototype_param) return 0;
    // 12. void objects.
    if (!prototype_param) check_void(s);
    // 13. By storage class.
    int16_t result = 0;
    switch (code) {
    case kind_declarator_param:
    case kind_old_register:
        if (code == kind_declarator_param || !fdef.in_function) {
            s->kind = uint8_t(code == kind_old_register ? kind_register : kind_declarator_param);
            // An unnamed parameter has no symbol to list.
            if (s != abstract_target) append_parameter(s);
            return 0;
        }
        s->kind = kind_old_register;
        break;
    case kind_proto_param:
        s->kind = kind_proto_param;
        return 0;
    case ctx_member:
        if (const_member(s->type)) report(msg::misplaced_const);
        result = bind_member(s, offset);
        s->kind = kind_member;
        break;
    case ctx_enumerator:
        bind_enumerator(s, offset);
        result = 1;
        break;
    default:
        if (verdict != redeclaration::keeps_static) s->kind = uint8_t(code);
        if (shadowed) check_inner_extern(s);
        break;
    }
    // 14. What follows the declarator.
    t = peek_token();
    if (!may_follow_declarator(t) && s != abstract_target && s->name &&
        s != &ellipsis_marker) {
        report(msg::undeclared_type_name, s->name);
        s->kind = kind_typedef;
        std::memset(&s->type, 0, sizeof s->type);
        s->deriv = nullptr;
        s->strct = nullptr;
        return declare(code, s, offset, abstract_target, head, tail, prototype_param);
    }
    // 15. Storage and initialisers.
    bool initialised = t == tk_assign;
    if ((code == kind_auto || code == kind_register) && syms.scope_level > 0) flow_local(s);
    if (code == kind_auto) {
        allocate_auto(s);
        if (initialised) {
            get_token();
            read_initializer(s, 1, kind_auto, head, tail, 0);
        }
    } else if (code == kind_static && syms.scope_level > 0) {
        s->value = int16_t(++decl.static_counter);
        s->kind = kind_block_static;
        if (initialised) {
            get_token();
            read_initializer(s, 1, kind_static, head, tail, 0);
        }
    } else if (code == kind_register && initialised) {
        get_token();
        read_initializer(s, 0, kind_register, head, tail, 0);
    } else if (code == ctx_enumerator && initialised) {
        get_token();
        read_initializer(s, 0, kind_enum_const, head, tail, 0);
        result = int16_t(uint16_t(s->value) - uint16_t(offset) + 1);
    }
    // 16. Objects of a type still incomplete.
    check_incomplete(s);
    return result;
}

}  // namespace pass1
