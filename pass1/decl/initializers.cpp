// Initializers.  An initialiser is read against the declared type one level
// at a time: a level is the whole object, an array's elements, or a
// struct's members; braces open a level, and a level without braces takes
// as many elements as its type holds.  Each element is checked as an
// assignment to the object: an automatic or register object keeps the
// assignment as a statement that runs at block entry, any other object
// must get a constant or an address, and an enumerator takes the constant's
// value.  An unsized array takes its dimension from the element count.
//
// The assignments are built on a leaf of the object itself, retyped to the
// element or member being initialised, so that what the checks mark (an
// object assigned) lands on the object's record.
//
// Levels nest as deeply as the type does.  A struct can contain itself
// through a member declared while the struct was incomplete (`struct D {
// struct D d; }`, or two structs through each other): a member whose
// struct is already being initialised further out is taken as undefined.
// Levels nested past nesting_limit are skipped as "type is too
// complicated".
#include "pass1/decl/initializers.h"

#include <cstring>
#include <vector>

#include "pass1/decl/decl_state.h"
#include "pass1/decl/external_defs.h"
#include "pass1/decl/record_pools.h"
#include "pass1/decl/symbols.h"
#include "pass1/expr/eval_order.h"
#include "pass1/expr/expr_parser.h"
#include "pass1/expr/node.h"
#include "pass1/expr/operand_stack.h"
#include "pass1/expr/operator_checks.h"
#include "pass1/expr/simplify.h"
#include "pass1/flow/flow_recorder.h"
#include "pass1/preproc/lexer.h"
#include "pass1/preproc/source_input.h"
#include "pass1/report/dialect.h"
#include "pass1/report/diagnostics.h"
#include "pass1/report/settings.h"

namespace pass1 {

namespace {

bool automatic(int code) { return code == kind_auto || code == kind_register; }

// A plain struct or union: no derivation; qualifiers and distance do not
// matter (a const struct takes its braces like any other).
bool plain_aggregate(const symbol* s) {
    uint16_t w = type_word(s->type) & 0xFF0F;
    return w == bt_struct || w == bt_union;
}

// One-dimensional array of char or unsigned char, whatever its qualifiers.
bool char_row(const symbol* s) {
    int base = base_of(s->type);
    return (base == bt_char || base == bt_uchar) && outer_kind(s->type) == d_array &&
           (s->type.bytes[2] & d_kind_mask) == d_none;
}

struct init_context {
    symbol* object;  // the declared object: every assignment's target
    int code;        // storage class of the declaration
    node** head;     // automatic initialisations go here
    node** tail;
    bool warned;     // "initialisation of auto aggregate" given
    bool designated = false;  // a designator was read
    std::vector<const strct*> open;  // structs whose members are being read
};

bool being_initialised(const init_context& c, const strct* st) {
    for (const strct* o : c.open)
        if (o == st) return true;
    return false;
}

// An automatic array, struct or union initialised: a C89 portability
// concern (older compilers take no such initialiser, C89 takes constants
// only); C99 takes any initialiser, so a run reading C99 (-A99) is silent.
void auto_aggregate_warning(init_context& c) {
    if (!automatic(c.code) || c.warned || settings.c99_input) return;
    c.warned = true;
    report(msg::auto_aggregate_initialised);
}

// The object as an operand of the type being initialised.
node* target_leaf(const init_context& c, const symbol* typed) {
    node* leaf = make_leaf(c.object);
    leaf->type = typed->type;
    leaf->deriv = typed->deriv;
    leaf->strct = typed->strct;
    return leaf;
}

// object = value, through the checks of '='; null when they left nothing.
node* build_assignment(const init_context& c, const symbol* typed, node* value) {
    int saved_sp = expr.operand_sp;
    push_operand(target_leaf(c, typed));
    push_operand(value);
    build_op(op_assign);
    node* a = expr.operand_sp > saved_sp ? pop_operand() : nullptr;
    expr.operand_sp = saved_sp;
    return a;
}

// One expression element of type `typed`.  False when there was none.
bool expression_element(init_context& c, symbol* s, const symbol* typed) {
    node* e = parse_expr(expr_initialiser);
    if (!e) return false;
    if (c.code == kind_enum_const) {
        simplify(e, 1);
        if (e->op == op_icon || e->op == op_lcon) s->value = int16_t(uint16_t(uint32_t(e->Ntr1.ival)));
        else report(msg::illegal_enum_constant, s->name);
        release_tree(e);
        return true;
    }
    node* a = build_assignment(c, typed, e);
    if (!a) return true;
    if (automatic(c.code)) {
        flow_initialisation(a);
        simplify(a, 1);
        if (c.head && c.tail) {
            if (!*c.head) *c.head = a;
            else (*c.tail)->next = a;
            *c.tail = a;
        } else {
            eval_check(a);
            node_release(a);
        }
        return true;
    }
    if (a->op == op_assign) {
        node* value = a->Ntr2.tn;
        simplify(value, 1);
        init_value_check(value);
        node_release(a->Ntr1.tn);
        node_release(a);
    } else {
        release_tree(a);
    }
    return true;
}

// A string literal (adjacent ones joined) for a char row: the characters
// counted up to limit, the terminating zero when it fits.  For a row of a
// known size (sized), characters past its end are the extended check
// stl; a row that holds the characters but not the zero (char s[3] =
// "abc") is valid C and a usual way to fill a fixed-width field.
int32_t string_elements(int32_t limit, bool sized, const char* name) {
    get_token();
    int32_t n = 0;
    bool longer = false;
    for (;;) {
        while (literal_char('"') != -1) {
            if (n < limit) n++;
            else longer = true;
        }
        if (peek_token() != tk_string) break;
        get_token();
    }
    if (n < limit) n++;
    if (longer && sized && name && warn_on(sw_stl)) report(msg::string_longer_than_array, name);
    return n;
}

// The '}' of a braced level.
void close_brace() {
    int t = get_token();
    if (t == tk_rbrace) return;
    if (t == tk_semi) {
        // Reported at the ';', whatever line the token after it is on.
        int line = lexer.token_line;
        if (peek_token() == tk_rbrace) {
            get_token();
            report_at(line, msg::unexpected_char, ';');
            return;
        }
        lexer.pushback = int16_t(t);
        report_as_at(line, msg_error, msg::missing_brace);
        return;
    }
    report_as(msg_error, msg::missing_brace);
    skip_to_separator(t);
}

int32_t read_level(init_context& c, symbol* s, bool unsized, bool nested);
int32_t read_level_within(init_context& c, symbol* s, bool unsized, bool nested);

// A designator (C99) names the element an initializer gives next.
constexpr int designator_skipped = -2;  // a chain of designators: its value was passed over

// Designators are C99: an initializer that has any draws one finding.
bool designators_accepted(init_context& c) {
    if (c.designated) return true;
    c.designated = accept_c99("a designated initializer");
    return c.designated;
}

// `= value` after a designator, or GNU's older `member: value`.
void designator_end() {
    int t = get_token();
    if (t != tk_assign && t != tk_colon) {
        report(msg::expression_syntax);
        lexer.pushback = int16_t(t);
    }
}

// The value of an element that is not checked, braced or not.
void skip_value() {
    if (peek_token() == tk_lbrace) {
        get_token();
        skip_balanced();
        if (peek_token() == tk_rbrace) get_token();
    } else {
        skip_balanced();
    }
}

// A designator chain (.a.b, .a[2], [1][2]) past its first designator: its
// value is passed over unchecked.
bool chain_skipped() {
    int t = peek_token();
    if (t != tk_dot && t != tk_lbracket) return false;
    while (t != tk_assign && t != tk_eof && t != tk_rbrace && t != tk_semi) {
        get_token();
        t = peek_token();
    }
    if (t == tk_assign) get_token();
    skip_value();
    return true;
}

// . identifier = : the index of the member named, -1 when there is none
// such (reported), designator_skipped for a chain.
int member_designator(init_context& c, symbol** members) {
    get_token();  // the '.'
    if (!designators_accepted(c)) return -1;
    lexer.name_space_request = ns_member;
    int t = get_token();
    lexer.name_space_request = ns_ordinary;
    if (t != tk_ident || !lexer.current_symbol) {
        report(msg::identifier_expected);
        lexer.pushback = int16_t(t);
        return -1;
    }
    const char* name = lexer.current_symbol->name;
    int found = -1;
    for (int k = 0; members[k]; k++)
        if (members[k] != gap_marker && members[k]->name && std::strcmp(members[k]->name, name) == 0) {
            found = k;
            break;
        }
    if (found < 0) report(msg::not_a_member, name);
    if (chain_skipped()) return designator_skipped;
    designator_end();
    return found;
}

// [ constant-expression ] = : the element index; designator_skipped for a
// chain and for an index outside an array of max elements (reported).
int32_t array_designator(init_context& c, int32_t max, bool bounded) {
    get_token();  // the '['
    if (!designators_accepted(c)) return -1;
    int32_t index = const_expr();
    int t = get_token();
    if (t != tk_rbracket) {
        report(msg::missing_bracket);
        lexer.pushback = int16_t(t);
    }
    if (index < 0 || (bounded && index >= max)) {
        report(msg::designator_outside_array, long(index));
        if (!chain_skipped()) {
            designator_end();
            skip_value();
        }
        return designator_skipped;
    }
    if (chain_skipped()) return designator_skipped;
    designator_end();
    return index;
}

// The members of record r in order; a braced level takes the '{'.
void read_members(init_context& c, const symbol* r) {
    const strct* st = r->strct;
    bool inside_itself = st && being_initialised(c, st);
    symbol** members = st && st->member_count > 0 && !inside_itself ? st->members : nullptr;
    if (!members) report(msg::initialising_undefined_structure);
    c.open.push_back(st);
    bool is_union = base_of(r->type) == bt_union;
    bool braced = false;
    if (peek_token() == tk_lbrace) {
        get_token();
        braced = true;
    }
    int i = 0;
    for (;;) {
        if (peek_token() == tk_rbrace) break;
        if (c99_readable() && members && peek_token() == tk_dot) {
            int designated = member_designator(c, members);
            if (designated == designator_skipped) {
                int t = get_token();
                if (t == tk_comma && peek_token() != tk_rbrace) continue;
                lexer.pushback = int16_t(t);
                break;
            }
            if (designated >= 0) i = designated;
        }
        while (members && members[i] == gap_marker) i++;
        symbol* m = members ? members[i] : nullptr;
        if (m) {
            read_level(c, m, false, true);
            i++;
        } else {
            // An undefined structure was reported already.
            if (members) report(msg::too_many_structure_initializers);
            symbol dummy{};
            dummy.name = r->name;
            read_level(c, &dummy, false, true);
        }
        int t = get_token();
        bool remain = members && members[i];
        if (t == tk_comma && !is_union && (remain || braced)) continue;
        lexer.pushback = int16_t(t);
        break;
    }
    c.open.pop_back();
    if (braced) close_brace();
}

// One level of the initialiser of s (its type, an element's or a
// member's); the size it implies, or -1 when an element was missing.
int32_t read_level(init_context& c, symbol* s, bool unsized, bool nested) {
    if (!enter_nesting()) {
        skip_balanced();
        return 0;
    }
    int32_t size = read_level_within(c, s, unsized, nested);
    leave_nesting();
    return size;
}

// The level itself, once read_level has counted it.
int32_t read_level_within(init_context& c, symbol* s, bool unsized, bool nested) {
    symbol* w = symbol_new();
    copy_symbol(w, s);
    bool is_array = outer_kind(s->type) == d_array;
    if (!is_array) unsized = false;
    int32_t element_size = type_size(s);
    int32_t max = 1;
    bool size_known = true;
    if (is_array) {
        outermost_removed(w->type);
        if (w->deriv) w->deriv++;
        int32_t total = element_size;
        if (total == 0 && !unsized) {
            report(msg::zero_length_row, s->name ? s->name : "");
            size_known = false;
        }
        element_size = type_size(w);
        if (element_size == 0) {
            report(msg::unknown_object_size);
            max = 0;
            size_known = false;
        } else {
            max = int32_t(int64_t(total) / element_size);
        }
        if (!nested) auto_aggregate_warning(c);
    }
    bool braced = false;
    if (peek_token() == tk_lbrace && !plain_aggregate(s)) {
        get_token();
        braced = true;
    }
    int32_t count = 0;
    int32_t highest = 0;  // one past the highest element given (designators go back)
    bool failed = false;
    for (;;) {
        int t = peek_token();
        if (t == tk_rbrace) break;
        if (t == tk_lbracket && c99_readable() && is_array && braced) {
            int32_t index = array_designator(c, max, size_known && !(unsized && max == 0));
            if (index == designator_skipped) {
                t = get_token();
                if (t == tk_comma) continue;
                lexer.pushback = int16_t(t);
                break;
            }
            if (index >= 0) {
                if (count > highest) highest = count;
                count = index;
            }
            t = peek_token();
        }
        if (t == tk_string && char_row(s)) {
            bool open_row = unsized && max == 0;
            count += string_elements(open_row ? 0x7FFF : max, !open_row && size_known, s->name);
            break;
        }
        if (plain_aggregate(w)) {
            if (t == tk_lbrace || braced || nested) {
                if (!nested && t == tk_lbrace) auto_aggregate_warning(c);
                read_members(c, w);
            } else if (c.code == kind_extern || c.code == kind_external || c.code == kind_static) {
                report(msg::brace_required_for_aggregate);
                skip_to_separator(get_token());
                failed = true;
                break;
            } else if (!expression_element(c, s, w)) {
                failed = true;
                break;
            }
        } else if (outer_kind(w->type) == d_array) {
            if (t == tk_lbrace || braced || nested) {
                read_level(c, w, false, true);
            } else {
                report(msg::brace_required_for_aggregate);
                skip_to_separator(get_token());
                failed = true;
                break;
            }
        } else if (!expression_element(c, s, w)) {
            // No expression: the level ends here.  A braced level's
            // tokens up to its '}' go with it.
            if (braced) {
                skip_to_separator(get_token());
                if (peek_token() == tk_rbrace) get_token();
            }
            symbol_release(w);
            return -1;
        }
        count++;
        t = get_token();
        if (t == tk_comma && (count < max || braced || unsized)) continue;
        lexer.pushback = int16_t(t);
        break;
    }
    if (highest > count) count = highest;
    if (braced && !failed) close_brace();
    if (failed) {
        symbol_release(w);
        return 0;
    }
    if (count > max) {
        if (unsized && max == 0 && s->deriv) set_cell_dimension(s->deriv, count);
        else if (size_known) report(msg::too_many_initializers, s->name ? s->name : "");
        max = count;
    }
    symbol_release(w);
    // In the target's 32 bits, wrapping as it would for absurd dimensions.
    return int32_t(uint32_t(max) * uint32_t(element_size));
}

}  // namespace

node* compound_literal(node* type_name) {
    symbol* object = type_name->Ntr1.sym;
    node_release(type_name);
    static const char literal_name[] = "compound literal";
    object->name = literal_name;
    object->kind = uint8_t(syms.scope_level > 0 ? kind_auto : kind_static);
    object->level = uint8_t(syms.scope_level);
    object->flags |= sf_defined;
    // Read as a nested level: the object is no declared aggregate that an
    // old compiler could not initialise.
    read_initializer(object, 1, object->kind, nullptr, nullptr, 1);
    return make_leaf(object);
}

int32_t read_initializer(symbol* s, int unsized_allowed, int code, node** head, node** tail,
                         int nested) {
    init_context c{s, code, head, tail, false, false, {}};
    bool outermost = !expr.in_initialiser;
    expr.in_initialiser = 1;
    int32_t size = read_level(c, s, unsized_allowed != 0, nested != 0);
    if (outermost) expr.in_initialiser = 0;
    // An initialised object has been assigned, however its value was given
    // (what the assignment checks of its elements mark on the object).
    if (code != kind_enum_const) s->flags |= sf_assigned;
    return size;
}

}  // namespace pass1
