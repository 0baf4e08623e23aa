// Declarators.
//
// A declarator is read one nesting level at a time: a prefix (distance and
// `interrupt` modifiers, `*` with its qualifiers, a parenthesised inner
// declarator, the name) and then a postfix (array bounds and parameter
// lists).  Every derivation met is added at the front of one derivation
// string with add_derivation, so the string ends up running from the
// specifier's side towards the name; composing the type adds its bytes to
// the specifier's type in that order, which puts the byte next to the name
// outermost.  Cells (dimensions, parameter lists) are kept in the order met,
// which is chain order.
//
// A parameter list raises scope_level for its duration.  Inside a function
// or a struct body it is a prototype scope of its own, closed at the `)`;
// the parameters of a file-scope declarator stay on scope_list until the
// declaration ends, since a function body may follow.
#include "pass1/decl/declarators.h"

#include <cstring>

#include "common/pools.h"
#include "pass1/decl/binding.h"
#include "pass1/decl/decl_state.h"
#include "pass1/decl/external_defs.h"
#include "pass1/decl/scope_checks.h"
#include "pass1/decl/specifiers.h"
#include "pass1/decl/symbols.h"
#include "pass1/decl/record_pools.h"
#include "pass1/report/dialect.h"
#include "pass1/report/diagnostics.h"
#include "pass1/expr/expr_parser.h"
#include "pass1/expr/eval_order.h"
#include "pass1/expr/node.h"
#include "pass1/expr/simplify.h"
#include "pass1/preproc/lexer.h"

namespace pass1 {

namespace {

struct declarator_reader {
    declarator_buffer* buffer;
    symbol* target;
    type_desc* derivations;
    int prototype_param;
    bool failed_depth = false;
};

bool read_level(declarator_reader& r);

// Adds a derivation byte at the front of the derivation string.  Bytes
// pushed off its end are lost silently: composing the type reports a type
// too complicated once per derivation beyond the tenth.
void push_derivation(type_desc& string, uint8_t byte) {
    std::memmove(string.bytes + 2, string.bytes + 1, type_bytes - 2);
    string.bytes[1] = byte;
}

void add_cell(declarator_buffer* b, int32_t value) {
    if (b->cell_count > max_derivations) b->cell_count = max_derivations;
    b->cells[b->cell_count++].value = value;
}

// [ static qualifiers size ]: in a C99 parameter, static and qualifiers
// may come before the bound; they say what the caller passes, not what the
// array is, and are passed over.
void array_parameter_words() {
    bool seen = false;
    for (;;) {
        int t = peek_token();
        if (t != tk_keyword) break;
        int k = int(lexer.token_value);
        if (k != kw_static && k != kw_const && k != kw_volatile && k != kw_restrict) break;
        if (!seen && !accept_c99("'static' or a qualifier in an array parameter")) return;
        seen = true;
        get_token();
    }
}

// [ * ]: C99's bound of unspecified length, in a prototype.
bool unspecified_bound() {
    if (peek_token() != tk_star || peek_char() != ']') return false;
    if (!accept_c99("a variable length array")) return false;
    get_token();
    get_token();
    return true;
}

// The bound of an array declared in a function, in a C99 reading: a
// constant, or an expression (a variable length array, whose length the
// checks take as unknown: 0).
int32_t block_dimension() {
    node* n = parse_expr(expr_constant);
    if (!n) {
        report(msg::constant_required);
        return 0;
    }
    simplify(n, 1);
    int32_t value = 0;
    if (n->op == op_icon || n->op == op_lcon) value = n->Ntr1.ival;
    else if (!accept_c99("a variable length array")) report(msg::constant_required);
    release_tree(n);
    return value;
}

// The bound of an array after its '[' in a C99 reading: static and
// qualifiers before it in a parameter, [*], and a bound in a function that
// is no constant.
[[gnu::noinline]] int32_t c99_dimension(declarator_buffer* b) {
    array_parameter_words();
    if (unspecified_bound()) return 0;  // a parameter's length the prototype leaves open
    if (peek_token() == tk_rbracket) {
        get_token();
        if (b->cell_count != 0) report(msg::null_dimension);
        return 0;
    }
    int32_t dimension = syms.scope_level > 0 ? block_dimension() : const_expr();
    int t = get_token();
    if (t != tk_rbracket) {
        report(msg::missing_bracket);
        lexer.pushback = int16_t(t);
    }
    return dimension;
}

// The bound of an array: [ constant-expression ] or [ ].
void read_dimension(declarator_reader& r, int distance) {
    declarator_buffer* b = r.buffer;
    if (b->cell_count >= max_dimension_cells) {
        report(msg::too_many_dimensions);
        b->cell_count = max_dimension_cells - 1;
    }
    lexer.name_space_request = ns_ordinary;
    int32_t dimension = 0;
    if (c99_readable()) {
        dimension = c99_dimension(b);
    } else if (peek_token() == tk_rbracket) {
        get_token();
        if (b->cell_count != 0) report(msg::null_dimension);
    } else {
        dimension = const_expr();
        int t = get_token();
        if (t != tk_rbracket) {
            report(msg::missing_bracket);
            lexer.pushback = int16_t(t);
        }
    }
    add_cell(b, dimension);
    push_derivation(*r.derivations, uint8_t(d_array | distance));
}

// The parameter nodes become the entries of a parameter list.
param_list* make_param_list(node* head) {
    int count = 0;
    for (node* n = head; n; n = n->Ntr1.tn) count++;
    param_list* list = param_list_new(count);
    heap_extra_bytes += int32_t(sizeof(param_list) + count * sizeof(param_entry));
    int i = 0;
    for (node* n = head; n;) {
        node* next = n->Ntr1.tn;
        param_entry& e = list->entries[i++];
        e.deriv = n->deriv;
        e.type = n->type;
        e.line = n->line;
        e.strct = n->strct;
        e.name = n->Ntr2.text;
        node_release(n);
        n = next;
    }
    if (count == 1 && type_word(list->entries[0].type) == bt_void) {
        list->count = 0;
        decl.params_first = decl.params_last = nullptr;
    }
    return list;
}

void release_nodes(node* head) {
    while (head) {
        node* next = head->Ntr1.tn;
        node_release(head);
        head = next;
    }
}

void unlist_marker() {
    if (!decl.marker_listed) return;
    for (symbol** link = &syms.scope_list; *link; link = &(*link)->scope_next) {
        if (*link == &ellipsis_marker) {
            *link = ellipsis_marker.scope_next;
            break;
        }
    }
    ellipsis_marker.scope_next = nullptr;
    decl.marker_listed = false;
}

// ( parameter-list ) | ( identifier-list ) | ( )
void read_function_postfix(declarator_reader& r, int distance, bool interrupt, bool name_here) {
    syms.scope_level++;
    bool prototype_scope = syms.scope_level > 1 || decl.struct_body;
    symbol* aside = nullptr;
    if (prototype_scope) {
        aside = syms.scope_list;
        syms.scope_list = nullptr;
    }
    symbol* function = decl.declared_symbol;
    param_list* list = nullptr;
    lexer.name_space_request = ns_ordinary;
    if (peek_token() == tk_rparen) {
        get_token();
    } else {
        int context = syms.scope_level == 1 && name_here && !decl.struct_body ? ctx_file_params
                                                                         : ctx_proto_params;
        node* head = nullptr;
        node* tail = nullptr;
        symbol* params_before = decl.params_last;
        symbol spec{};
        int prototype = read_declarator_list(context, &spec, 0, &head, &tail);
        bool named = decl.params_last != params_before;
        if (!prototype && named) {
            if (function) function->flags |= sf_old_style;
            release_nodes(head);
        } else {
            list = make_param_list(head);
        }
        unlist_marker();
    }
    decl.declared_symbol = function;
    // A parameter named like the function (`int f(int f)`) has shadowed the
    // function's record; until the parameters go out of scope the function
    // is bound in the saved copy, which the scope's end puts back.
    if (!prototype_scope && function && function->outer && function->level == syms.scope_level &&
        function->kind != kind_none && function->level != function->outer->level)
        decl.declared_symbol = function->outer;
    if (prototype_scope) {
        close_scope(false, false);
        symbol* carried = carry_out;
        carry_out = nullptr;
        if (carried) {
            symbol* last = carried;
            while (last->scope_next) last = last->scope_next;
            last->scope_next = aside;
            syms.scope_list = carried;
        } else {
            syms.scope_list = aside;
        }
    } else {
        syms.scope_level--;
    }
    deriv_cell cell{};
    set_cell_params(&cell, list);
    add_cell(r.buffer, cell.value);
    push_derivation(*r.derivations, uint8_t(d_function | distance | (interrupt ? td_interrupt : 0)));
}

// postfix: { [ constant-expression ] | ( parameters ) }
void read_postfix(declarator_reader& r, int distance, bool interrupt, bool name_here) {
    for (;;) {
        int t = get_token();
        if (t == tk_lbracket) {
            read_dimension(r, distance);
        } else if (t == tk_lparen) {
            read_function_postfix(r, distance, interrupt, name_here);
        } else {
            lexer.pushback = int16_t(t);
            return;
        }
    }
}

// After `(` in an abstract declarator: `()` begins a function's parameter
// list rather than a parenthesised declarator, and so, in a parameter, does
// a type specifier (`int (int)` is a function taking an int).
bool starts_abstract_function(int prototype_param) {
    if (peek_char() == ')') {
        if (!prototype_param) return true;
    } else if (!prototype_param) {
        return false;
    }
    int t = peek_token();
    if (t == tk_rparen) return true;
    if (t == tk_ident) return lexer.current_symbol && lexer.current_symbol->kind == kind_typedef;
    if (t != tk_keyword) return false;
    switch (lexer.token_value) {
    case kw_int: case kw_unsigned: case kw_char: case kw_short: case kw_long: case kw_float:
    case kw_double: case kw_struct: case kw_union: case kw_void: case kw_enum: case kw_register:
    case kw_const: case kw_volatile: case kw_signed: case kw_bool: case kw_restrict:
        return true;
    default:
        return false;
    }
}

// The qualifiers right after a `*`: at most one const and one volatile.
uint8_t read_pointer_qualifiers() {
    uint8_t q = 0;
    for (;;) {
        int t = get_token();
        if (t == tk_keyword && lexer.token_value == kw_const && !(q & tq_const)) {
            q |= tq_const;
        } else if (t == tk_keyword && lexer.token_value == kw_volatile && !(q & tq_volatile)) {
            q |= tq_volatile;
        } else if (t == tk_keyword && lexer.token_value == kw_restrict) {
            accept_c99("'restrict'");  // a promise to the optimiser: nothing to check
        } else {
            lexer.pushback = int16_t(t);
            return q;
        }
    }
}

// level: { near | far | huge | interrupt | modifier }
//        ( * qualifiers level | ( level ) postfix | identifier postfix | postfix )
//
// Declarators nested past nesting_limit (with the bodies and initializer
// levels around them) are given up as "type is too complicated": no type
// holds that many derivations anyway, and the recursion must stay bounded.
bool read_level(declarator_reader& r) {
    if (r.failed_depth) return false;
    if (!enter_nesting()) {
        r.failed_depth = true;
        skip_balanced();
        return false;
    }
    struct depth_guard {
        ~depth_guard() { leave_nesting(); }
    } guard;
    int distance = 0;
    bool interrupt = false;
    for (;;) {
        int t = get_token();
        if (t == tk_keyword) {
            switch (lexer.token_value) {
            case kw_near: distance = dist_near; continue;
            case kw_far: distance = dist_far; continue;
            case kw_huge: distance = dist_huge; continue;
            case kw_interrupt: interrupt = true; continue;
            case kw_modifier: continue;
            default: break;
            }
        }
        if (t == tk_star) {
            uint8_t q = read_pointer_qualifiers();
            bool ok = read_level(r);
            if (r.failed_depth) return false;
            push_derivation(*r.derivations, uint8_t(d_pointer | distance | q));
            return ok;
        }
        if (t == tk_lparen) {
            if (r.target && starts_abstract_function(r.prototype_param)) {
                decl.declared_symbol = r.target;
                read_function_postfix(r, distance, interrupt, false);
                read_postfix(r, distance, interrupt, false);
                return true;
            }
            bool ok = read_level(r);
            if (r.failed_depth) {
                // What was skipped ends before this level's ')'; its
                // postfix is read as usual, so that the declarators
                // around find their own tokens next.
                if (peek_token() == tk_rparen) get_token();
                read_postfix(r, distance, interrupt, false);
                return false;
            }
            if (!ok) return false;
            int close = get_token();
            if (close != tk_rparen) {
                report(msg::missing_paren);
                lexer.pushback = int16_t(close);
            }
            read_postfix(r, distance, interrupt, false);
            return true;
        }
        if (t == tk_ident && lexer.current_symbol) {
            decl.declared_symbol = lexer.current_symbol;
            read_postfix(r, distance, interrupt, true);
            return true;
        }
        lexer.pushback = int16_t(t);
        if (!r.target) return false;
        decl.declared_symbol = r.target;
        read_postfix(r, distance, interrupt, false);
        return true;
    }
}

// Consumes the rest of a broken list up to a separator; a `;` is taken.
void recover_list() {
    report(msg::declaration_syntax);
    skip_to_separator(get_token());
    if (peek_token() == tk_semi) get_token();
}

bool is_parameter_context(int context) {
    return context == ctx_file_params || context == ctx_proto_params;
}

// The end of a declarator list: `;` (or `)` in parameter and argument
// lists); a `}` is left for the body and counts as `;`.
void end_of_list(int context, int t) {
    if (t == tk_rbrace) {
        lexer.pushback = tk_rbrace;
        return;
    }
    bool parameters = is_parameter_context(context);
    if (t == tk_semi && !parameters) return;
    if (t == tk_rparen && (parameters || context == ctx_old_style_args ||
                           context == ctx_register_param))
        return;
    lexer.pushback = int16_t(t);
    recover_list();
}

// The node that records one prototype parameter.
node* parameter_node(symbol* s, symbol* target) {
    node* n = node_new();
    n->deriv = s->deriv;
    n->type = s->type;
    n->line = s->line;
    n->strct = s->strct;
    if (outer_kind(n->type) == d_array) {
        n->type.bytes[1] = uint8_t((n->type.bytes[1] & ~d_kind_mask) | d_pointer);
        if (n->deriv) n->deriv++;
    } else if (outer_kind(n->type) == d_function) {
        // A parameter of function type is a pointer to the function.
        add_derivation(n->type, d_pointer);
    }
    n->Ntr2.text = s != target ? s->name : nullptr;
    return n;
}

// parameter-list: parameter { , parameter }
int read_parameter_list(int context, node** head, node** tail) {
    bool prototype = context == ctx_proto_params;
    bool first = true;
    symbol target{};
    for (;;) {
        symbol spec{};
        int16_t code = int16_t(context);
        int has = read_specifiers(code, &spec);
        if (first && context == ctx_file_params) prototype = has;
        else if (has && !prototype) report(msg::type_in_old_style_definition);
        else if (!has && prototype) report(msg::missing_argument_type);
        first = false;
        target = symbol{};
        target.level = 127;
        decl.declared_symbol = nullptr;
        declare(code, &spec, 0, prototype ? &target : nullptr, nullptr, nullptr, 1);
        if (prototype && decl.declared_symbol) {
            node* n = parameter_node(decl.declared_symbol, &target);
            if (*tail) (*tail)->Ntr1.tn = n;
            else *head = n;
            *tail = n;
        }
        lexer.name_space_request = ns_ordinary;
        int t = get_token();
        if (t == tk_comma) continue;
        end_of_list(context, t);
        return prototype ? 1 : 0;
    }
}

}  // namespace

int read_declarator(declarator_buffer* buffer, symbol* abstract_target, type_desc* derivations,
                    int prototype_param) {
    declarator_reader r{buffer, abstract_target, derivations, prototype_param};
    decl.declared_symbol = nullptr;
    return read_level(r) ? 0 : 1;
}

void compose_type(const symbol* spec, const type_desc* derivations, declarator_buffer* buffer) {
    buffer->type = spec->type;
    if (spec->deriv) {
        int n = derivation_count(spec->type);
        int cell = 0;
        for (int i = 1; i <= n; i++) {
            int kind = spec->type.bytes[i] & d_kind_mask;
            if (kind == d_array || kind == d_function) add_cell(buffer, spec->deriv[cell++].value);
        }
    }
    int n = derivation_count(*derivations);
    for (int i = 1; i <= n; i++) add_derivation(buffer->type, derivations->bytes[i]);
}

// declarator-list: declarator { , declarator } ;
int32_t read_declarator_list(int context, symbol* spec, int32_t offset, node** head, node** tail) {
    if (is_parameter_context(context)) return read_parameter_list(context, head, tail);
    bool in_union = context == ctx_union_member;
    int code = in_union ? ctx_member : context;
    if (in_union) {
        lexer.name_space_request = ns_member;
        if (peek_token() == tk_semi) {
            int32_t size = type_size(spec);
            if (size > offset) offset = size;
        }
    }
    if (context == ctx_enumerator && peek_token() == tk_rbrace) return offset;
    for (;;) {
        int16_t step = declare(code, spec, in_union ? 0 : offset, nullptr, head, tail, 0);
        if (in_union) {
            if (step > offset) offset = step;
        } else if (context == ctx_enumerator) {
            offset = int16_t(uint16_t(offset) + uint16_t(step));
        } else {
            offset += step;
        }
        if (code == ctx_member) lexer.name_space_request = ns_member;
        int t = get_token();
        if (t == tk_comma) {
            if (code == ctx_member) lexer.name_space_request = ns_member;
            continue;
        }
        end_of_list(context, t);
        return offset;
    }
}

}  // namespace pass1
