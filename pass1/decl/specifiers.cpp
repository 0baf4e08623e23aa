// Declaration specifiers.
//
// read_specifiers takes keywords and a typedef name until the first token
// that is none of them, keeping what it has seen in a few flags, and then
// turns the flags into a base type and a storage-class code.  Combinations
// that C rejects are reported as they appear (a second `long`, `signed` with
// `unsigned`, two storage classes) or at the end (`long char`, `unsigned
// double`, `const` where no const object can be).  The DOS calling-convention
// keywords are skipped; `near`, `far`, `huge` and `interrupt` belong to the
// declarator and end the specifiers.
#include "pass1/decl/specifiers.h"

#include <cstring>

#include "pass1/decl/decl_state.h"
#include "pass1/decl/symbols.h"
#include "pass1/decl/tags.h"
#include "pass1/report/dialect.h"
#include "pass1/report/diagnostics.h"
#include "pass1/report/settings.h"
#include "pass1/preproc/lexer.h"

namespace pass1 {

symbol ellipsis_marker;

namespace {

constexpr int no_type = -1;
constexpr int from_typedef = -2;

struct specifier_flags {
    int type_code = no_type;
    int storage = -1;  // storage class read, -1 none
    bool is_const = false, is_volatile = false, is_signed = false;
    bool is_unsigned = false, is_long = false, seen = false;
    bool is_long_long = false;  // C99: a long to the checks
};

bool member_context(int context) { return context == ctx_member || context == ctx_union_member; }

void set_type_code(specifier_flags& f, int code) {
    if (f.type_code != no_type) report(msg::conflicting_type_specifiers);
    f.type_code = code;
}

// A repeatable word seen a second time.
void note_word(bool& flag, const char* word) {
    if (flag) report(msg::too_many_in_declaration, word);
    flag = true;
}

// storage class-specifier: auto | extern | typedef | static | register
void storage_class(specifier_flags& f, int16_t& context, int k) {
    if (k == kw_register && f.storage == kw_extern) {
        if (settings.extern_register) {
            f.storage = kind_extern_register;
            return;
        }
        report(msg::too_many_storage_classes);
        return;  // a repeated extern
    }
    if (f.storage != -1) {
        report(msg::too_many_storage_classes);
        context = 0;
    }
    if (context != 0 && context != k) {
        if ((context == ctx_old_style_args || context == ctx_file_params) && k == kw_register)
            k = ctx_register_param;
        else
            report(msg::storage_class_conflict);
    }
    f.storage = k;
}

// `unsigned size_t;` after a typedef of size_t declares the name again
// rather than using it: after signed, unsigned or long a typedef name that
// a declarator's end follows is the declarator.
bool redeclares_typedef(const specifier_flags& f) {
    if (!f.is_unsigned && !f.is_signed && !f.is_long) return false;
    int c = peek_char();
    return c == ';' || c == ',' || c == '=' || c == '[' || c == ')';
}

// _based ( ... ): the group is skipped; without it the keyword is misused.
void skip_based() {
    int first = get_token();
    if (first != tk_lparen) {
        report(msg::misuse_of_based);
        lexer.pushback = int16_t(first);
        return;
    }
    int depth = 1;
    while (depth > 0) {
        int t = get_token();
        if (t == tk_eof) return;
        if (t == tk_lparen) depth++;
        else if (t == tk_rparen) depth--;
        else if (t == tk_string)
            while (literal_char('"') != -1) {
            }
    }
}

// `...` in a parameter list: the marker becomes the parameter's name.
void read_ellipsis() {
    if (peek_char() != ')') report(msg::missing_paren_after_ellipsis);
    ellipsis_marker.name = "...";
    ellipsis_marker.kind = kind_none;
    ellipsis_marker.side_next = nullptr;
    ellipsis_marker.level = 1;
    if (!decl.marker_listed) {
        scope_push(&ellipsis_marker);
        decl.marker_listed = true;
    }
    lexer.current_symbol = &ellipsis_marker;
    lexer.pushback = tk_ident;
}

// The base type and qualifiers once the specifiers have ended.
void finish_type(specifier_flags& f, symbol* spec) {
    if (f.type_code == no_type) f.type_code = bt_int;
    int code = f.type_code;
    if (f.is_unsigned) {
        if (f.is_signed) {
            report(msg::misplaced_unsigned);
        } else if (code == bt_int) {
            code = f.is_long ? bt_ulong : bt_unsigned;
            f.is_long = false;
        } else if (code == bt_char) {
            code = bt_uchar;
        } else if (code == bt_short) {
            code = bt_ushort;
        } else {
            report(msg::misplaced_unsigned);
        }
    }
    if (f.is_long) {
        if (code == bt_int) code = bt_long;
        else if (code == bt_double) code = bt_long_double;
        else report(msg::misplaced_long);
    }
    uint8_t qualifiers = uint8_t((f.is_const ? tq_const : 0) | (f.is_volatile ? tq_volatile : 0));
    if (code == from_typedef) {
        // A qualifier applies to the typedef's object: its pointer when the
        // type is a pointer, else its base type (a function takes none).
        int outer = outer_kind(spec->type);
        if (outer == d_pointer) spec->type.bytes[1] |= qualifiers;
        else if (outer != d_function) spec->type.bytes[0] |= qualifiers;
        return;
    }
    std::memset(&spec->type, 0, sizeof spec->type);
    spec->type.bytes[0] = uint8_t(code | qualifiers);
    // Under -A99 a long long is its own 8-byte type; a C89 reading keeps it
    // a long.
    if (f.is_long_long && settings.c99_input && (code == bt_long || code == bt_ulong))
        set_long_long(spec->type, true);
}

}  // namespace

// declaration-specifiers: { storage-class | type-specifier | type-qualifier
//                           | typedef-name | modifier }
int read_specifiers(int16_t& context, symbol* spec) {
    spec->deriv = nullptr;
    std::memset(&spec->type, 0, sizeof spec->type);
    spec->strct = nullptr;
    int16_t working = context;
    specifier_flags f;
    for (;;) {
        lexer.name_space_request = int16_t(member_context(context) && f.seen ? ns_member : ns_ordinary);
        int t = get_token();
        if (t == tk_ident) {
            if (!lexer.current_symbol || lexer.current_symbol->kind != kind_typedef || f.type_code != no_type ||
                redeclares_typedef(f)) {
                lexer.pushback = int16_t(t);
                break;
            }
            symbol* td = lexer.current_symbol;
            spec->type = td->type;
            spec->deriv = td->deriv;
            spec->strct = td->strct;
            f.type_code = from_typedef;
            f.seen = true;
            continue;
        }
        if (t != tk_keyword) {
            lexer.pushback = int16_t(t);
            break;
        }
        int k = int(lexer.token_value);
        switch (k) {
        case kw_int:
            if (f.type_code != bt_short) set_type_code(f, bt_int);
            break;
        case kw_char: case kw_short: case kw_float: case kw_double: case kw_void:
            set_type_code(f, k);
            break;
        case kw_struct: case kw_union: case kw_enum:
            set_type_code(f, k);
            spec->strct = read_tag_specifier(member_context(context) ? ns_member : ns_ordinary, k);
            break;
        case kw_unsigned:
            if (f.is_unsigned) report(msg::too_many_in_declaration, "unsigned");
            else if (f.is_signed) report(msg::signed_and_unsigned);
            f.is_unsigned = true;
            break;
        case kw_signed:
            if (f.is_signed) report(msg::too_many_in_declaration, "signed");
            else if (f.is_unsigned) report(msg::signed_and_unsigned);
            f.is_signed = true;
            break;
        case kw_long:
            if (f.is_long && !f.is_long_long && c99_readable() && accept_c99("'long long'"))
                f.is_long_long = true;
            else
                note_word(f.is_long, "long");
            break;
        case kw_const: note_word(f.is_const, "const"); break;
        case kw_volatile: note_word(f.is_volatile, "volatile"); break;
        case kw_auto: case kw_extern: case kw_typedef: case kw_static: case kw_register:
            storage_class(f, working, k);
            break;
        case kw_modifier:
            continue;  // not a specifier
        case kw_inline:
            accept_c99("'inline'");
            continue;  // a function specifier: the calls are checked alike
        case kw_restrict:
            accept_c99("'restrict'");
            continue;
        case kw_bool:
            // _Bool holds 0 or 1 in a byte: an unsigned char to the checks.
            accept_c99("'_Bool'");
            set_type_code(f, bt_uchar);
            break;
        case kw_based:
            skip_based();
            continue;
        case kw_ellipsis:
            if (context != ctx_file_params && context != ctx_proto_params) {
                lexer.pushback = int16_t(t);
                goto done;
            }
            read_ellipsis();
            return 1;
        default:
            lexer.pushback = int16_t(t);
            goto done;
        }
        f.seen = true;
    }
done:
    if (!f.seen) return 0;
    int storage = f.storage;
    if (storage == -1) storage = working != 0 ? working : syms.scope_level > 0 ? kind_auto : kind_external;
    // In a member declaration the const may belong to what a pointer
    // member points to; the declarator decides (see declare).
    if (f.is_const && !member_context(context)) {
        static const int const_allowed[] = {16, 17, 18, 20, 33, 34, 35, 45, 47};
        bool allowed = false;
        for (int s : const_allowed) allowed |= s == storage;
        if (!allowed) report(msg::misplaced_const);
    }
    finish_type(f, spec);
    context = int16_t(storage);
    return 1;
}

}  // namespace pass1
