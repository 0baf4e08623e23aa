// Call checks on calls built by hand: the callee, its prototype and the
// argument list as build_op hands them over.  Each case lists the lines
// reported, without the file and line part.
#include <sstream>
#include <vector>

#include "pass1/expr/call_checks.h"
#include "pass1/expr/node.h"
#include "pass1/expr/expr_state.h"
#include "pass1/expr/operand_stack.h"
#include "pass1/expr/operator_checks.h"
#include "pass1/expr/special_functions.h"
#include "pass1/preproc/directives.h"
#include "tests/unit/decl_test_support.h"

using namespace pass1;

namespace {

using lines = std::vector<std::string>;


class CallChecks : public DeclTest {
protected:
    void SetUp() override {
        DeclTest::SetUp();
        // SpecialFunctions registers names of its own, and a leftover entry would add format
        // checks to later tests.
        reset_special_functions();
        // call() expects the stack pointer to be back at 0 after each check, so it has to start
        // there.
        expr.operand_sp = expr.operand_base = 0;
    }
    // A prototype: parameter types, "..." for the variadic marker.
    param_list* prototype(std::vector<type_desc> types, bool variadic = false) {
        // The marker takes an entry of its own: one fixed type plus "..." gives a list of 2, with
        // the marker last.
        param_list* p = param_list_new(int(types.size()) + (variadic ? 1 : 0));
        for (size_t i = 0; i < types.size(); i++) p->entries[i].type = types[i];
        if (variadic) p->entries[types.size()].name = "...";
        return p;
    }
    // An int function with one derivation cell, which holds the parameter list. Null `params`
    // stands for a declaration without a prototype, which differs from the empty list that
    // prototype({}) makes.
    symbol* function(const char* name, param_list* params) {
        symbol* s = symbol_new();
        s->kind = kind_extern;
        s->name = name;
        s->type = make_type(bt_int, {d_function});
        s->deriv = deriv_list_new(1);
        set_cell_params(s->deriv, params);
        return s;
    }
    // Each call makes a new symbol, so two arguments of equal type are still separate operands.
    node* value(const type_desc& t) {
        node* n = node_new();
        n->op = op_name;
        n->type = t;
        n->Ntr1.sym = symbol_new();
        n->Ntr1.sym->name = "v";
        return n;
    }
    // A string argument has two nodes: the op_string leaf, whose symbol name is the text, and an
    // op_address node of type char * above it. The format checks find the conversions through this
    // shape. The symbol points at `text`, so the text must live as long as the tree.
    node* literal(const char* text) {
        symbol* s = symbol_new();
        s->name = text;
        node* lit = node_new();
        lit->op = op_string;
        set_type_word(lit->type, 0x0202);
        lit->Ntr1.sym = s;
        node* address = node_new();
        address->op = op_address;
        address->type = t_char_ptr;
        address->Ntr1.tn = lit;
        return address;
    }
    // The left-nested argument list of the given arguments.
    node* arguments(std::vector<node*> args) {
        // No arguments is a null list and a single one is the bare node, without op_arg. Three
        // arguments a, b, c become op_arg(op_arg(a, b), c), so the last one sits nearest the root.
        if (args.empty()) return nullptr;
        node* list = args[0];
        for (size_t i = 1; i < args.size(); i++)
            list = make_node(op_arg, type_desc{}, nullptr, nullptr, list, args[i]);
        return list;
    }
    lines call(symbol* f, std::vector<node*> args, bool direct = true) {
        node* callee = make_leaf(f);
        check_call(callee, arguments(args), cell_params(f->deriv), direct);
        // Whatever the check pushed must be popped again, and the argument mode it sets must be
        // off, also after a call that reported errors.
        EXPECT_EQ(expr.operand_sp, 0);
        EXPECT_EQ(expr.in_initialiser, 0);
        lines out;
        std::istringstream in(reported());
        std::string line;
        while (std::getline(in, line)) {
            // Reports end in CR LF and getline removes just the LF.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            size_t at = line.find("t.c(7): ");
            // The 8 characters of "t.c(7): " are cut out of the middle, which leaves the "Error "
            // or "  Warning " in front of the message.
            if (at != std::string::npos) line.erase(at, 8);
            out.push_back(line);
        }
        // Without this the next call would read these lines again.
        capture.clear();
        return out;
    }
};

TEST_F(CallChecks, ArgumentCounts) {
    symbol* one = function("one", prototype({t_int}));
    symbol* none = function("none", prototype({}));
    symbol* var = function("var", prototype({t_char_ptr}, true));
    EXPECT_EQ(call(one, {value(t_int)}), lines{});
    EXPECT_EQ(call(one, {}), lines{"Error too few arguments in call of 'one'"});
    EXPECT_EQ(call(one, {value(t_int), value(t_int)}), lines{"Error too many arguments in call of 'one'"});
    // With `direct` false the callee's name is left out of the message, though the same symbol is
    // passed.
    EXPECT_EQ(call(one, {}, false), lines{"Error too few arguments in function call"});
    EXPECT_EQ(call(one, {value(t_int), value(t_int)}, false), lines{"Error too many arguments in function call"});
    EXPECT_EQ(call(none, {}), lines{});
    EXPECT_EQ(call(none, {value(t_int)}), lines{"Error too many arguments in call of 'none'"});
    // one fixed parameter and the marker: any number from one on
    EXPECT_EQ(call(var, {}), lines{"Error too few arguments in call of 'var'"});
    EXPECT_EQ(call(var, {value(t_char_ptr)}), lines{});
    EXPECT_EQ(call(var, {value(t_char_ptr), value(t_long), value(t_int)}), lines{});
}

TEST_F(CallChecks, ArgumentsAreCheckedAsAssignmentsToTheirParameters) {
    symbol* f = function("f", prototype({t_long_ptr, t_char_ptr, t_long}));
    // Just the int passed for a long * is reported; const char * to char * and int to long give no
    // line.
    EXPECT_EQ(call(f, {value(t_int), value(t_const_char_ptr), value(t_int)}),
              lines{"  Warning non-portable pointer conversion"});
    EXPECT_EQ(call(f, {value(t_long_ptr), value(t_long_ptr), value(t_long)}),
              lines{"  Warning suspicious pointer conversion"});
    // nothing is checked past the variadic marker
    symbol* g = function("g", prototype({t_long_ptr}, true));
    EXPECT_EQ(call(g, {value(t_long_ptr), value(t_int), value(t_char_ptr)}), lines{});
    // the argument mode is restored, not just cleared, for a call inside an initializer
    expr.in_initialiser = 1;
    // This goes to check_call itself, because call() expects in_initialiser to be 0 afterwards and
    // here it must still be 1.
    check_call(make_leaf(f), arguments({value(t_long_ptr), value(t_char_ptr), value(t_long)}),
               cell_params(f->deriv), true);
    EXPECT_EQ(expr.in_initialiser, 1);
    expr.in_initialiser = 0;
}

TEST_F(CallChecks, CallsWithoutPrototype) {
    symbol* f = function("f", nullptr);
    EXPECT_EQ(call(f, {value(t_int)}), lines{"  Warning call of 'f' with no prototype"});
    EXPECT_EQ(call(f, {}, false), lines{"  Warning call of function with no prototype"});
    // (*fp)(): the pointer under the indirection names the call
    symbol* fp = function("fp", nullptr);
    node* star = make_node(op_indirect, fp->type, fp->deriv, nullptr, make_leaf(fp), nullptr);
    // The output of this check stays in the capture, as call() is not used; the next call()
    // therefore returns two lines, with 'fp' first.
    check_call(star, nullptr, nullptr, true);
    EXPECT_EQ(call(f, {}, true), (lines{"  Warning call of 'fp' with no prototype",
                                        "  Warning call of 'f' with no prototype"}));
    warning_option("-pro", "pass1");
    EXPECT_EQ(call(f, {value(t_int)}), lines{});
}

TEST_F(CallChecks, SpecialFunctions) {
    symbol* print = function("printf", prototype({t_char_ptr}, true));
    symbol* fprint = function("fprintf", prototype({t_long_ptr, t_char_ptr}, true));
    symbol* ex = function("exit", prototype({t_int}));
    symbol* ab = function("abort", prototype({}));
    EXPECT_EQ(call(print, {literal("%d %s\n"), value(t_int)}),
              lines{"  Warning printf: more conversions than arguments"});
    EXPECT_EQ(call(fprint, {value(t_long_ptr), literal("%ld"), value(t_int)}),
              lines{"  Warning fprintf: %ld requires 'long' argument"});
    // The two checks are independent: the count is one short of the two fixed parameters, and the
    // format, expected second, is missing too.
    EXPECT_EQ(call(fprint, {value(t_long_ptr)}),
              (lines{"Error too few arguments in call of 'fprintf'",
                     "  Warning fprintf: format string arg missing"}));
    // Set to 1 before each call, so that a 0 afterwards can come from that call alone.
    pragmas.reachable = 1;
    call(ab, {});
    EXPECT_EQ(pragmas.reachable, 0);  // abort() does not return either
    pragmas.reachable = 1;
    call(ex, {value(t_int)});
    EXPECT_EQ(pragmas.reachable, 0);

    // registered names: a scanf-like one reads scanf conversions; a name
    // registered twice is handled twice
    add_special_function(2, "read_scanf");
    add_special_function(0, "die");
    add_special_function(1, "log_msg");
    add_special_function(1, "log_msg");
    symbol* rd = function("read_scanf", nullptr);
    symbol* die = function("die", nullptr);
    symbol* lg = function("log_msg", nullptr);
    // The format is the second argument here, and the pointers after it match %ld and %s as scanf
    // reads them. The missing prototype is all that is reported.
    EXPECT_EQ(call(rd, {value(t_int), literal("%ld %s"), value(t_long_ptr), value(t_char_ptr)}),
              lines{"  Warning call of 'read_scanf' with no prototype"});
    EXPECT_EQ(call(lg, {literal("%s"), value(t_int)}),
              (lines{"  Warning call of 'log_msg' with no prototype",
                     "  Warning log_msg: %s requires 'char *' argument",
                     "  Warning log_msg: %s requires 'char *' argument"}));
    pragmas.reachable = 1;
    call(die, {value(t_int)});
    EXPECT_EQ(pragmas.reachable, 0);

    // without prn: no format checks, but exit still does not return
    warning_option("-prn", "pass1");
    pragmas.reachable = 1;
    // "%d" has no argument to match, so silence here shows that the switch is off and not that the
    // call is correct.
    EXPECT_EQ(call(print, {literal("%d")}), lines{});
    EXPECT_EQ(pragmas.reachable, 1);
    EXPECT_EQ(call(ex, {value(t_int)}), lines{});
    EXPECT_EQ(pragmas.reachable, 0);
}

TEST_F(CallChecks, ThousandArguments) {
    symbol* f = function("f", prototype({t_int, t_int}));
    std::vector<node*> args;
    // The list nests 999 op_arg nodes deep, and call() still expects an empty operand stack at the
    // end.
    for (int i = 0; i < 1000; i++) args.push_back(value(t_int));
    // 998 arguments are surplus, yet one error is reported for the call and not one for each.
    EXPECT_EQ(call(f, args), lines{"Error too many arguments in call of 'f'"});
    symbol* print = function("printf", prototype({t_char_ptr}, true));
    args[0] = literal("%d");
    // Of 1000 arguments one is the format and one is used by %d, which leaves 998.
    EXPECT_EQ(call(print, args), lines{"  Warning printf: found 998 unused arguments"});
}

}  // namespace
