// End-of-scope usage checks.
//
// A closing scope walks scope_list, where every record created or
// redeclared since the scope opened was pushed.  A record of a scope still
// open is left alone; a shadowed one gets its outer meaning back; `extern`
// declarations and labels climb one level (a block's extern is a file-scope
// name); tags stay, since longer-lived names may still have their type, and
// so do members, which belong to their body rather than to a scope.
// Everything else is reported when nothing used it and is removed.  At the
// end of the unit every file-scope static that nothing read is reported.
#include "pass1/decl/scope_checks.h"

#include <cstring>

#include "pass1/decl/decl_state.h"
#include "pass1/decl/metrics.h"
#include "pass1/decl/record_pools.h"
#include "pass1/decl/symbols.h"
#include "pass1/report/diagnostics.h"
#include "pass1/preproc/lexer.h"
#include "pass1/report/settings.h"

namespace pass1 {

namespace {

// The extended check sud: a static function called or whose address is
// taken that the file never defines (no linker finds it elsewhere).
void undefined_static_function_check(const symbol* s) {
    if (!warn_on(sw_sud) || s->kind != kind_static || outer_kind(s->type) != d_function) return;
    if ((s->flags & (sf_used | sf_defined)) != sf_used || decl.body_skipped || diag.error_count > 0) return;
    report_in_file_at(s->file, s->line, msg::static_function_not_defined, s->name);
}

}  // namespace

void final_static_checks(symbol* s) {
    undefined_static_function_check(s);
    if (!warn_on(sw_nus) || current_report_mode() == 1 || s->kind != kind_static) return;
    // What a skipped function body used is not known.
    if (decl.body_skipped) return;
    if (s->flags & sf_used) return;
    if (s->flags & sf_assigned)
        report_in_file_at(s->file, s->line, msg::static_assigned_but_not_used, s->name);
    else
        report_in_file_at(s->file, s->line, msg::static_declared_but_not_used, s->name);
}

symbol* carry_out;

namespace {

bool external_kind(int kind) {
    return kind == kind_extern || kind == kind_external || kind == kind_extern_register;
}

// The outer meaning comes back into the record, which keeps its place in
// its bucket; the copy goes back to the pool.
void restore_outer(symbol* r) {
    symbol* copy = r->outer;
    symbol* hash_next = r->hash_next;
    copy_symbol(r, copy);
    r->hash_next = hash_next;
    copy->outer = nullptr;
    symbol_release(copy);
}

void usage_warnings(const symbol* r) {
    if (r->kind == kind_proto_param) return;
    if (!(r->flags & 0x02FB)) {
        report_at(r->line, msg::declared_but_not_used, r->name);
    } else if (!(r->flags & 0x00DB)) {
        if (r->flags & sf_argument) report_at(r->line, msg::argument_unused, r->name);
        else report_at(r->line, msg::assigned_but_not_used, r->name);
    }
}

// The nearest outer external declaration of an inner extern's name.
const symbol* outer_external(const symbol* r) {
    for (const symbol* o = r->outer; o; o = o->outer)
        if (external_kind(o->kind)) return o;
    return nullptr;
}

}  // namespace

void check_inner_extern(const symbol* r) {
    if (!r->outer || !external_kind(r->kind)) return;
    const symbol* o = outer_external(r);
    if (o && (type_word(o->type) != type_word(r->type) || o->strct != r->strct))
        report_at(r->line, msg::conflicting_use_of_external, r->name);
}

void check_hidden_name(const symbol* r, int code) {
    if (!warn_on(sw_shw) || syms.scope_level == 0 || !r->name || !r->outer) return;
    if (code != kind_auto && code != kind_register && code != kind_static && code != kind_typedef) return;
    const symbol* o = r->outer;
    if (o->kind == kind_none || name_space_of(o) != ns_ordinary) return;
    const char* what = nullptr;
    if (o->flags & sf_argument) what = "parameter";
    else if (o->level > 0) what = "local of an enclosing block";
    else if (!decl.library_names.count(r)) what = "file-scope name";
    if (what) report(msg::hides_outer_name, r->name, what);
}

void end_of_scope(symbol* r, bool without_warnings) {
    // A record of a scope that is still open.
    if (r->level <= syms.scope_level) return;
    // An inner extern of a name declared outside takes the outer meaning
    // back (its type was compared when it was declared).
    if (r->outer && external_kind(r->kind) && outer_external(r)) {
        restore_outer(r);
        return;
    }
    if (syms.scope_level == 0 && r->kind == kind_static && (r->flags & (sf_label | sf_used)) == sf_label)
        report_at(r->line, msg::label_not_used, r->name);
    // Names that outlive the scope climb one level.
    if (external_kind(r->kind) || ((r->flags & sf_label) && syms.scope_level > 0)) {
        if (r->level > 1 || (r->level == 1 && external_kind(r->kind))) {
            r->level--;
            r->scope_next = carry_out;
            carry_out = r;
        }
        return;
    }
    if (r->kind == kind_none && (r->flags & sf_label))
        report(msg::undefined_label, r->name);
    if (r->outer) {
        restore_outer(r);
        return;
    }
    if (r->kind == kind_struct_tag || r->kind == kind_enum_tag || name_space_of(r) == ns_member) {
        r->level = uint8_t(syms.scope_level);
        r->scope_next = nullptr;
        return;
    }
    bool quiet = without_warnings || settings.proto_mode || !warn_on(sw_nus) ||
                 (r->name && std::strcmp(r->name, "...") == 0);
    // A name that was only looked up (read while recovering from an error)
    // declares nothing to report; neither does a name that the expression
    // parser made a static after reporting it undefined (kind 45 inside a
    // function, not a label).
    bool undeclared = r->kind == kind_none || (r->kind == kind_static && !(r->flags & sf_label));
    if (!quiet && !undeclared) usage_warnings(r);
    // An enumerator stays referred to by its enum's member array: it leaves
    // the table but keeps its record.
    if (r->owner) unlink_symbol(r);
    else remove(r);
}

void close_scope(bool without_warnings, bool keep_file_level) {
    syms.scope_level--;
    if (syms.scope_level == 0 && keep_file_level) return;
    if (syms.scope_level < 0) syms.scope_level = 0;
    // An identifier the parser has pushed back is read again after the
    // scope has closed; should its record go, the name is looked up anew.
    symbol* pushed = lexer.pushback == tk_ident ? lexer.current_symbol : nullptr;
    int pushed_space = pushed ? name_space_of(pushed) : 0;
    symbol* r = scope_list_without_loop(syms.scope_list);
    syms.scope_list = nullptr;
    while (r) {
        symbol* next = r->scope_next;
        metrics.symbols++;  // a distinct operand of the function's metrics
        end_of_scope(r, without_warnings);
        r = next;
    }
    if (pushed && pushed->freed && lexer.current_symbol == pushed) {
        int16_t request = lexer.name_space_request;
        lexer.name_space_request = int16_t(pushed_space);
        lookup(lexer.ident_text);
        lexer.name_space_request = request;
    }
}

}  // namespace pass1
