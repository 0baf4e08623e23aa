// Function-call checks.  build_op hands over each call whose callee has
// function type before it makes the call node.
//
// Each argument is checked as an assignment to its parameter: a stand-in
// leaf with the parameter's type is the left operand, a shallow copy of the
// argument the right one, and build_op for '=' reports what the conversion
// gives.  While that runs the const checks are off (the parameter is being
// initialised, not assigned).  The check stops at the variadic marker.
// Then come the argument count, the warning for a call without prototype
// and the special functions: format checks for the registered format
// functions, and the end of reachability after a function that does not
// return.
//
// The argument list is a left-nested chain of argument separators whose
// innermost left operand is the first argument; it is flattened into a
// array in source order, without recursion, so that calls with thousands
// of arguments cost no stack.
#include "pass1/expr/call_checks.h"

#include <cmath>
#include <cstring>

#include "common/heap.h"
#include "pass1/decl/decl_state.h"
#include "pass1/decl/record_pools.h"
#include "pass1/decl/symbols.h"
#include "pass1/decl/types.h"
#include "pass1/expr/conversions.h"
#include "pass1/expr/format_checks.h"
#include "pass1/expr/node.h"
#include "pass1/expr/expr_state.h"
#include "pass1/expr/operand_stack.h"
#include "pass1/expr/operator_checks.h"
#include "pass1/expr/scan_format_checks.h"
#include "pass1/expr/simplify.h"
#include "pass1/expr/special_functions.h"
#include "pass1/preproc/directives.h"
#include "pass1/report/diagnostics.h"

namespace pass1 {

namespace {

// callee: *...*name gives the name's symbol; anything else has no name.
const char* callee_name(const node* callee) {
    while (callee && callee->op == op_indirect) callee = callee->Ntr1.tn;
    if (!callee) return nullptr;
    if (callee->op != op_name && callee->op != op_reg_name && callee->op != op_released_name)
        return nullptr;
    return callee->Ntr1.sym ? callee->Ntr1.sym->name : nullptr;
}

bool is_separator(const node* n) { return n->op == op_arg && n->Ntr1.tn && n->Ntr2.tn; }

int count_arguments(const node* args) {
    if (!args) return 0;
    int n = 1;
    for (; is_separator(args); args = args->Ntr1.tn) n++;
    return n;
}

// Calls with up to this many arguments keep them on the stack; longer
// lists take a heap block, past 64 KB for more than 8190 arguments.
constexpr int local_arguments = 16;

// The arguments in source order, in `local` when they fit; null for a call
// without arguments.
node** flatten_arguments(node* args, int n, node** local) {
    if (n == 0) return nullptr;
    node** array = local;
    if (n > local_arguments)
        array = static_cast<node**>(heap_alloc_large(uint32_t(n) * uint32_t(sizeof(node*))));
    if (!array) return nullptr;
    for (int i = n - 1; i > 0; i--) {
        array[i] = args->Ntr2.tn;
        args = args->Ntr1.tn;
    }
    array[0] = args;
    return array;
}

bool is_variadic_marker(const param_entry& p) {
    return p.name && p.name[0] == '.' && std::strcmp(p.name, "...") == 0;
}

// An argument of exactly the parameter's type, with no array or function
// in the type (whose cells would need comparing), converts to nothing and
// gives no message: the assignment check can be skipped.
bool same_plain_type(const param_entry& p, const node* argument) {
    if (p.strct != argument->strct) return false;
    for (int i = 0; i < type_bytes; i++) {
        uint8_t b = p.type.bytes[i];
        if (b != argument->type.bytes[i]) return false;
        if (i > 0 && (b & d_kind_mask) > d_pointer) return false;
        if (i > 0 && b == 0) return p.type.bytes[long_long_byte] == argument->type.bytes[long_long_byte];
    }
    return true;
}

// The conversions that can draw the lost-digits warning (the narrowing
// ones, and under -wsig+ the sign and floating ones as well).
bool may_lose_digits(int code) {
    switch (conv_op(code)) {
    case 126: case 132: case 133: case 138: case 139: case 140: case 154: case 160: case 161:
        return true;
    default:
        return false;
    }
}

bool is_enum_word(uint16_t word) { return (word & 0xFF0F) == bt_enum; }

// Whether the assignment check of the argument to the parameter is known
// to report nothing, so that the stand-in nodes need not be built.  Two
// cases besides equal types, both decided as the assignment check decides
// them: arithmetic types whose conversion cannot lose digits, and pointers
// whose types agree up to const or one of which points to void.  Enums,
// structures and everything else go through the full check.
bool assignment_is_silent(const param_entry& p, const node* argument) {
    if (same_plain_type(p, argument)) return true;
    if (argument->op == op_type_name) return false;
    uint16_t pw = type_word(p.type), aw = type_word(argument->type);
    int pc = type_class(p.type), ac = type_class(argument->type);
    if (pw < 0x100 && aw < 0x100) {
        if (pc == tc_pointer || ac == tc_pointer || is_enum_word(pw) || is_enum_word(aw))
            return false;
        // A floating argument to an integer parameter has its own check.
        if (warn_on(sw_fti) && is_floating_class(ac) && !is_floating_class(pc)) return false;
        // A long long to a long: no conversion code, yet 32 bits are lost.
        if (ac == tc_long && is_long_long(argument->type) && !is_long_long(p.type)) return false;
        uint16_t entry = conv_table[pc][ac];
        int low = entry & 0x3F, high = (entry >> 8) & 0x3F;
        return !may_lose_digits(high ? high : low);
    }
    if ((pw & tw_deriv) != tw_pointer || (aw & tw_deriv) != tw_pointer) return false;
    typed_view target{p.deriv, &p.type, p.strct};
    typed_view value{argument->deriv, &argument->type, argument->strct};
    return types_equal(target, value, 82) || points_to_void(p.type) ||
           points_to_void(argument->type);
}

// Gives back the nodes one assignment check made: everything in the result
// above the two operands it was given, and those two themselves (the copy
// shares its operands with the real argument, so nothing below it goes).
void release_check_nodes(node* n, const node* target, const node* copy, int depth) {
    if (!n || n->freed) return;
    if (n != target && n != copy && depth < 64 && n->op < op_attr_count &&
        !(op_attr[n->op] & oa_leaf) && n->op != op_type_name) {
        release_check_nodes(n->Ntr1.tn, target, copy, depth + 1);
        if (op_attr[n->op] & oa_binary) release_check_nodes(n->Ntr2.tn, target, copy, depth + 1);
    }
    node_release(n);
}

// One argument as if assigned to its parameter.
void check_argument(const param_entry& p, const node* argument) {
    node* target = make_register_leaf(p.type, p.deriv, p.strct);
    target->line = p.line;
    node* copy = node_new();
    *copy = *argument;
    copy->freed = 0;
    copy->next = nullptr;

    // The check runs on a stack area of its own above the parser's operands.
    int saved_base = expr.operand_base, saved_sp = expr.operand_sp;
    expr.operand_base = expr.operand_sp;
    push_operand(target);
    push_operand(copy);
    build_op(op_assign);
    node* result = pop_operand();
    expr.operand_sp = saved_sp;
    expr.operand_base = saved_base;

    release_check_nodes(result, target, copy, 0);
    node_release(copy);
    node_release(target);
}

// Returns whether the count check applies (the variadic marker ends it).
bool check_arguments(node* const* argv, int nargs, const param_list* params) {
    uint8_t saved_mode = expr.in_initialiser;
    expr.in_initialiser = 1;
    int nparams = params->count;
    bool count_check = true;
    for (int i = 0; i < nargs && i < nparams; i++) {
        if (is_variadic_marker(params->entries[i])) {
            count_check = false;
            break;
        }
        if (!assignment_is_silent(params->entries[i], argv[i])) check_argument(params->entries[i], argv[i]);
    }
    expr.in_initialiser = saved_mode;
    return count_check;
}

void check_count(int nargs, const param_list* params, const char* name) {
    int nparams = params->count;
    if (nargs < nparams && !is_variadic_marker(params->entries[nargs])) {
        if (name) report(msg::too_few_arguments_in_call, name);
        else report(msg::too_few_arguments_in_function_call);
    } else if (nargs > nparams) {
        if (name) report(msg::too_many_arguments_in_call, name);
        else report(msg::too_many_arguments_in_function_call);
    }
}

bool is_named(const special_function& f, const char* name) {
    return f.name[0] == name[0] && std::strcmp(f.name, name) == 0;
}

// The extended check of printf(msg): a format function's format that is
// no string literal, the last argument of the call.  A choice between
// literals, printf(ok ? "yes" : "no"), is let go, and so is a format a
// call returns, such as a message catalogue's text for a literal.
void literal_format_check(const char* name, const special_function& f, node* const* argv, int nargs) {
    if (!warn_on(sw_fmt) || f.rules != format_rules::printf_rules || nargs != f.index) return;
    const node* format = argv[nargs - 1];
    if (format->op >= op_conv_first && format->op <= op_conv_last && format->Ntr1.tn) format = format->Ntr1.tn;
    if (format_literal_text(argv[nargs - 1]) || format->op == op_question || format->op == op_call) return;
    report(msg::format_not_literal, name);
}

// The scanf family, checked by the scanf rules under the extended switch
// where no registration names the function already.
constexpr special_function extended_scan_functions[] = {
    {1, "scanf", format_rules::scanf_rules},
    {2, "fscanf", format_rules::scanf_rules},
    {2, "sscanf", format_rules::scanf_rules},
};

void extended_scan_check(const char* name, node* const* argv, int nargs) {
    if (!warn_on(sw_scn)) return;
    for (int i = 0; i < special_functions.count; i++)
        if (is_named(special_functions.entries[i], name)) return;
    for (const special_function& f : extended_scan_functions) {
        if (!is_named(f, name) || nargs < f.index) continue;
        check_scan_arguments(name, argv + f.index - 1, nargs - f.index + 1, f.index);
    }
}

// A function that does not return ends reachability whatever its
// arguments and whether or not the format checks are on: abort() takes
// none, and -w-prn is about formats only.  A format function has its
// format checked once per entry that names it (-F may add a second).
void special_function_checks(const char* name, node* const* argv, int nargs) {
    extended_scan_check(name, argv, nargs);
    if (!special_functions.first_chars[static_cast<unsigned char>(name[0])]) return;
    bool formats = nargs >= 1 && warn_on(sw_prn);
    for (int i = 0; i < special_functions.count; i++) {
        const special_function& f = special_functions.entries[i];
        if (!is_named(f, name)) continue;
        if (f.index == 0) {
            pragmas.reachable = 0;
            continue;
        }
        literal_format_check(name, f, argv, nargs);
        if (!formats) continue;
        int first = f.index - 1;
        int count = nargs - f.index + 1;
        node* const* from = count >= 1 ? argv + first : argv;
        if (f.rules == format_rules::scanf_rules) check_scan_format(name, from, count);
        else check_format(name, from, count);
    }
}

}  // namespace

namespace {

// The value of a constant argument as the call passes it: a floating or
// integer constant, negated or converted.
bool constant_argument(const node* n, double* v) {
    bool negated = false;
    for (int depth = 0; n && depth < 8; depth++) {
        if (n->op == op_neg) {
            negated = !negated;
            n = n->Ntr1.tn;
        } else if (n->op >= op_conv_first && n->op <= op_conv_last) {
            n = n->Ntr1.tn;
        } else {
            break;
        }
    }
    if (!n) return false;
    if (n->op == op_fcon) *v = n->Ntr1.fval;
    else if (n->op == op_icon || n->op == op_lcon) *v = n->Ntr1.ival;
    else return false;
    if (negated) *v = -*v;
    return true;
}

// sqrt(-1.0), log(0), acos(2), pow(0, -1), exp(1000), pow(10, 400): the
// math functions of one double argument (two for pow) called with
// constants out of their domain or whose result overflows a double.  Only
// a function whose prototype takes a double is taken for the library's.
void math_argument_check(const char* name, node** argv, int nargs, const param_list* params) {
    if (!params || params->count < 1 || type_class(params->entries[0].type) != tc_double) return;
    double x = 0, y = 0;
    bool pow_call = std::strcmp(name, "pow") == 0;
    if (nargs != (pow_call ? 2 : 1) || !constant_argument(argv[0], &x)) return;
    if (pow_call && !constant_argument(argv[1], &y)) return;
    bool domain = false, overflow = false;
    if (std::strcmp(name, "sqrt") == 0) domain = x < 0;
    else if (std::strcmp(name, "log") == 0 || std::strcmp(name, "log10") == 0) domain = x <= 0;
    else if (std::strcmp(name, "acos") == 0 || std::strcmp(name, "asin") == 0) domain = x < -1 || x > 1;
    else if (std::strcmp(name, "exp") == 0) overflow = x > 709.78;
    else if (pow_call) {
        domain = (x == 0 && y <= 0) || (x < 0 && y != std::floor(y));
        overflow = !domain && x != 0 && y * std::log10(std::fabs(x)) > 308.25;
    } else {
        return;
    }
    if (domain) report(msg::math_domain, name);
    else if (overflow) report(msg::math_overflow, name);
}

}  // namespace

namespace {

// The extended check kra: a call of a function defined earlier in the file
// with an identifier list, against the number of parameters it takes.
void old_style_count_check(const node* callee, const char* name, int nargs) {
    if (!warn_on(sw_kra) || callee->op != op_name || !callee->Ntr1.sym) return;
    auto found = decl.old_style_arity.find(callee->Ntr1.sym);
    if (found != decl.old_style_arity.end() && found->second != nargs)
        report(msg::old_style_argument_count, name, nargs, found->second);
}

}  // namespace

void check_call(node* callee, node* args, param_list* params, bool callee_is_function) {
    const char* name = callee_name(callee);
    const char* message_name = callee_is_function ? name : nullptr;
    int nargs = count_arguments(args);
    node* local[local_arguments];
    node** argv = flatten_arguments(args, nargs, local);
    if (nargs && !argv) return;
    if (params) {
        if (check_arguments(argv, nargs, params)) check_count(nargs, params, message_name);
    } else if (message_name) {
        report(msg::call_with_no_prototype, message_name);
        old_style_count_check(callee, message_name, nargs);
    } else {
        report(msg::call_of_function_no_prototype);
    }
    if (name) special_function_checks(name, argv, nargs);
    if (message_name && warn_on(sw_pow)) math_argument_check(message_name, argv, nargs, params);
    if (argv != local) heap_free_if(argv);
}

}  // namespace pass1
