// Function definitions.
//
// After the declarator of a function come its old-style argument
// declarations, if any, and its body.  The arguments get their frame
// offsets (from 4 up, each rounded to an even size) and are checked
// against the function's prototype.  The statement parser reads the body
// (option -P skips it by counting braces); a body whose end can be reached
// must not end a function that returns a value.  Closing the function's
// scope reports the parameters, locals and labels nothing used.
#include "pass1/decl/function_def.h"

#include <algorithm>
#include <vector>

#include "pass1/decl/decl_state.h"
#include "pass1/decl/metrics.h"
#include "pass1/flow/flow_recorder.h"
#include "pass1/decl/prototypes.h"
#include "pass1/decl/scope_checks.h"
#include "pass1/decl/specifiers.h"
#include "pass1/decl/symbols.h"
#include "pass1/decl/tags.h"
#include "pass1/expr/eval_order.h"
#include "pass1/report/settings.h"
#include "pass1/stmt/control_flow.h"
#include "pass1/stmt/statements.h"
#include "pass1/stmt/stmt_state.h"
#include "pass1/stmt/stmt_walk.h"
#include "pass1/report/diagnostics.h"
#include "pass1/expr/node.h"
#include "pass1/preproc/directives.h"
#include "pass1/preproc/lexer.h"
#include "pass1/preproc/source_input.h"

namespace pass1 {

function_def_state fdef;

const char* current_function_name() {
    return fdef.in_function && fdef.current_function ? fdef.current_name : nullptr;
}

node return_value;

namespace {

// What `return` must deliver: the function's type without the function.
void set_up_return_value(const symbol* f) {
    return_value = node{};
    return_value.op = 20;
    return_value.sub = 1;
    return_value.type = f->type;
    outermost_removed(return_value.type);
    return_value.deriv = f->deriv ? f->deriv + 1 : nullptr;
    return_value.strct = f->strct;
}

const param_list* prototype_of(const symbol* f) {
    if (outer_kind(f->type) != d_function || !f->deriv) return nullptr;
    return cell_params(f->deriv);
}

// Declarations of names that are not in the identifier list, in the order
// of the hash table.
void report_non_arguments() {
    std::vector<symbol*> strays;
    for (symbol* s = scope_list_without_loop(syms.scope_list); s; s = s->scope_next)
        if (s->kind == kind_undeclared_arg || s->kind == kind_old_register) strays.push_back(s);
    auto place = [](const symbol* s) {
        int bucket = symbol_bucket(symbol_hash(s->name));
        int position = 0;
        for (const symbol* r = syms.symbol_table[bucket]; r && r != s; r = r->hash_next) position++;
        return std::pair<int, int>(bucket, position);
    };
    std::sort(strays.begin(), strays.end(),
              [&](const symbol* a, const symbol* b) { return place(a) < place(b); });
    for (symbol* s : strays) report(msg::not_an_argument, s->name);
}

void skip_body() {
    decl.body_skipped = true;
    int depth = 1;
    while (depth > 0) {
        int t = get_token();
        if (t == tk_eof) {
            report_as(msg_warning, msg::missing_brace);
            return;
        }
        if (t == tk_lbrace) depth++;
        else if (t == tk_rbrace) depth--;
        else if (t == tk_string)
            while (literal_char('"') != -1) {
            }
    }
}

}  // namespace

int32_t set_up_arguments() {
    if (decl.params_last) decl.params_last->side_next = nullptr;
    const param_list* prototype = prototype_of(fdef.current_function);
    // An identifier-list definition receives its arguments promoted.
    bool old_style = (fdef.current_function->flags & sf_old_style) != 0;
    int index = 0;
    int32_t offset = 4;
    for (symbol* p = decl.params_first; p; p = p->side_next, index++) {
        if (outer_kind(p->type) == d_array) {
            p->flags |= sf_array_parameter;
            p->type.bytes[1] = d_pointer;
            if (p->deriv) p->deriv++;
        } else if (outer_kind(p->type) == d_function) {
            add_derivation(p->type, d_pointer);  // as in the prototype
        }
        if (prototype && index < prototype->count &&
            !parameter_matches(&prototype->entries[index], view_of(p), old_style))
            report(msg::argument_type_mismatch, p->name);
        p->value = int16_t(uint16_t(uint32_t(offset)));
        metrics.symbols++;
        offset += type_size_even(p);
        p->flags |= sf_argument | sf_assigned | sf_defined;
        if (pragmas.argsused_pending) p->flags |= sf_used;
        // A register parameter stays in a register whether it was declared
        // in the identifier list's declarations or in a prototype.
        p->kind = uint8_t(p->kind == kind_old_register || p->kind == kind_register ? kind_register
                                                                                  : kind_auto);
    }
    report_non_arguments();
    if (!prototype && warn_on(sw_kra)) decl.old_style_arity[fdef.current_function] = index;
    if (prototype) {
        if (index > prototype->count) report(msg::too_many_arguments);
        else if (index < prototype->count) report(msg::too_few_arguments);
    }
    pragmas.argsused_pending = 0;
    return offset;
}

namespace {

// A function returning plain void: qualifier and distance bits aside, the
// base is void, the first derivation a function and there is no other.
bool returns_plain_void(const symbol* f) {
    return base_of(f->type) == bt_void && outer_kind(f->type) == d_function &&
           (f->type.bytes[2] & d_kind_mask) == d_none;
}

// { ... }  read by the statement parser and walked.
void read_body() {
    pragmas.reachable = 1;
    start_flow_function();
    node* body = compound_statement();
    if (reachable_above_zero() && !returns_plain_void(fdef.current_function))
        report(msg::value_should_be_returned);
    walk_stmts(body);
    end_flow_function();
}

}  // namespace

void function_definition() {
    set_up_return_value(fdef.current_function);
    start_function_metrics();
    start_function_statements();
    int start_line = lexer.token_line;
    decl.frame_offset = 0;
    decl.deepest_offset = 0;
    syms.scope_level = 1;
    // Old-style argument declarations, with the parameter list put aside.
    symbol* first = decl.params_first;
    symbol* last = decl.params_last;
    decl.params_first = decl.params_last = nullptr;
    read_member_declarations(ctx_old_style_args);
    decl.params_first = first;
    decl.params_last = last;
    int32_t arguments = set_up_arguments();
    write_prototype(fdef.current_function);
    syms.scope_level = 0;
    int t = get_token();
    if (t != tk_lbrace) {
        report(msg::function_requires_compound_statement);
        lexer.pushback = int16_t(t);
        close_scope(true, false);
    } else {
        if (settings.proto_mode) skip_body();
        else read_body();
        pragmas.reachable = 1;
        close_scope(false, false);
    }
    pragmas.reachable = 1;
    // Records that outlive the function's scope (its extern names) join the
    // file scope's list; left in carry_out they would be taken over by the
    // next prototype scope to close, and one of them pushed again there
    // closed the list into a loop.
    if (carry_out) {
        symbol* last = carry_out;
        while (last->scope_next) last = last->scope_next;
        last->scope_next = syms.scope_list;
        syms.scope_list = carry_out;
        carry_out = nullptr;
    }
    // The token read after the declarations or the body may be a name whose
    // record belonged to the scope just closed (and is gone): it is looked
    // up again.
    if (lexer.pushback == tk_ident) lookup(lexer.ident_text);
    decl.deepest_offset -= arguments;
    metrics.deepest_offset = decl.deepest_offset;
    report_metrics(start_line);
    pragmas.argsused_pending = 0;
}

void reset_function_def() { fdef = function_def_state{}; }

}  // namespace pass1
