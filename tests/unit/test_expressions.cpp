// Expressions on hand-built trees: constant folding in the target's
// arithmetic and by the cantab rules, the conversions and checks of
// build_op, simplify's leaves and use-before-definition, and the
// evaluation-order check.  Whole expressions from source text are covered
// by the #if cases.
#include <cstring>

#include "pass1/expr/conversions.h"
#include "pass1/expr/eval_order.h"
#include "pass1/expr/expr_parser.h"
#include "pass1/expr/expr_state.h"
#include "pass1/expr/folding.h"
#include "pass1/expr/node.h"
#include "pass1/expr/operand_stack.h"
#include "pass1/expr/operator_checks.h"
#include "pass1/expr/simplify.h"
#include "pass1/report/warning_switches.h"
#include "tests/unit/decl_test_support.h"

namespace {

// Fixture for building trees without source text. The helpers go through the operand stack that
// build_op works on: push the operands, build, pop the one result. That stack lives outside the
// fixture, so the expression state is reset both before and after a test body.
class Expressions : public DeclTest {
public:
    // The base fixture comes up first here and goes down last in TearDown, so the expression state
    // is reset while the base is in place.
    void SetUp() override {
        DeclTest::SetUp();
        reset_expression_state();
    }
    void TearDown() override {
        reset_expression_state();
        DeclTest::TearDown();
    }

    // Does not set sf_assigned. A test that simplifies a read of an auto variable must set that
    // flag itself, or the use-before-definition warning lands in the captured text.
    symbol* var(const char* name, int kind, type_desc t) {
        symbol* s = symbol_new();
        s->name = name;
        s->kind = uint8_t(kind);
        s->type = t;
        return s;
    }
    // The left operand must be pushed before the right one, since build_op tells them apart by
    // stack position. Nested calls work because C++ evaluates the arguments, inner op2 calls
    // included, before this body pushes anything. The count check fails if build_op leaves an
    // operand behind, on error paths too. A null right operand is pushed like any other, which the
    // op_call case uses.
    node* op2(int op, node* l, node* r) {
        push_operand(l);
        push_operand(r);
        build_op(op);
        node* n = pop_operand();
        EXPECT_EQ(operand_count(), 0);
        return n;
    }
    node* op1(int op, node* l) {
        push_operand(l);
        build_op(op);
        return pop_operand();
    }
    // A simplified leaf of an auto variable of the given type.
    node* simple_leaf(type_desc t) {
        node* n = make_leaf(var("x", kind_auto, t));
        // Marked assigned before simplify runs, so the leaf adds no use-before-definition warning
        // to the messages a test compares.
        n->Ntr1.sym->flags |= sf_assigned;
        simplify(n, 1);
        return n;
    }
    node* typed_icon(int32_t v, uint8_t base) {
        node* n = make_icon(v, bt_int);
        n->type = make_type(base);
        return n;
    }
};


// One fold of two integer constants. The operands are made as int icons, so a width or signedness
// other than int comes from the node's type or, for unsigned comparisons, from the left operand.
struct int_fold_case {
    int op;
    type_desc type;  // the node's type
    int32_t a, b;
    int32_t value;
    const char* message;  // expected report, or "" for none
};

TEST_F(Expressions, TwoConstantsFoldInTheTargetsArithmetic) {
    // Results depend on the width of the type. As a 16-bit unsigned, -1 is 65535, so / 2 gives
    // 32767 and % 10 gives 5; as an unsigned long it is 4294967295, and / 2 gives INT32_MAX. An
    // int result is not cut to 16 bits: 1 << 31 stays INT32_MIN. Shift counts past the width are
    // defined here: -8 >> 100 fills with the sign and gives -1, while 8 >> 32 and 1 << 32 give 0.
    // In the last row, an unsigned right side would be 65535 and the result 1.
    const int_fold_case cases[] = {
        {op_mod, t_int, 7, 3, 1, ""},
        {op_mod, t_int, -7, 3, -1, ""},
        {op_div, t_int, 7, -2, -3, ""},
        {op_div, t_int, 5, 0, 0, "Error t.c(7): division by zero\r\n"},
        {op_mod, t_int, 5, 0, 0, "Error t.c(7): division by zero\r\n"},
        {op_div, t_long, INT32_MIN, -1, INT32_MIN, ""},
        {op_mod, t_long, INT32_MIN, -1, 0, ""},
        {op_add, t_long, INT32_MAX, 1, INT32_MIN, ""},
        {op_mul, t_long, 65536, 65536, 0, ""},
        {op_sub, t_long, INT32_MIN, 1, INT32_MAX, ""},
        {op_div, t_unsigned, -1, 2, 32767, ""},          // 16-bit unsigned operand
        {op_mod, t_unsigned, -1, 10, 5, ""},
        {op_div, t_ulong, -1, 2, INT32_MAX, ""},     // unsigned long stays 32 bits
        {op_shr, t_unsigned, -1, 1, 32767, ""},
        {op_shr, t_ulong, -1, 1, INT32_MAX, ""},
        {op_shr, t_int, -8, 1, -4, ""},
        {op_shr, t_int, -8, 100, -1, ""},
        {op_shr, t_int, 8, 32, 0, ""},
        {op_shl, t_int, 1, 31, INT32_MIN, ""},
        {op_shl, t_int, 1, 32, 0, ""},
        {op_shl, t_int, 1, 0x101, 2, ""},           // the count's low byte
        {op_xor, t_int, 6, 3, 5, ""},
        {op_andand, t_int, 2, 3, 1, ""},
        {op_oror, t_int, 0, 0, 0, ""},
        {op_lt, t_int, -1, 0, 1, ""},
        {op_ult, t_int, -1, 0, 0, ""},             // 65535 < 0
        {op_ugt, t_int, -1, 65534, 1, ""},
        {op_ule, t_int, 3, -1, 0, ""},             // right side compared signed
    };
    for (const int_fold_case& c : cases) {
        SCOPED_TRACE(testing::Message() << "op " << c.op << " " << c.a << ", " << c.b);
        // Restarting the capture drops the text of the previous case, so reported() holds this
        // case's messages alone. The 7 is the line that the expected messages quote as t.c(7).
        capture.stop();
        capture.start(7);
        node* l = make_icon(c.a, bt_int);
        node* r = make_icon(c.b, bt_int);
        // The node's type is int, the type of a comparison's result, so it cannot say that the
        // operands are unsigned. The left operand carries that instead.
        if (c.op == op_ult || c.op == op_ugt || c.op == op_ule) l->type = t_unsigned;
        node* n = make_node(c.op, c.type, nullptr, nullptr, l, r);
        // The fold rewrites n in place: the operator node itself becomes the constant, so a parent
        // that points to n needs no update.
        EXPECT_EQ(bin_fold_node(n, l, r, 1), 1);
        EXPECT_EQ(n->op, op_icon);
        EXPECT_EQ(n->Ntr1.ival, c.value);
        EXPECT_EQ(reported(), c.message);
    }
}

TEST_F(Expressions, FloatingConstantsFoldInDouble) {
    node* l = make_fcon(1.0, bt_double);
    node* r = make_fcon(2.0, bt_double);
    node* n = make_node(op_div, t_double, nullptr, nullptr, l, r);
    EXPECT_EQ(bin_fold_node(n, l, r, 1), 1);
    EXPECT_EQ(n->op, op_fcon);
    // 0.5 is exact in binary, so plain equality is enough.
    EXPECT_EQ(n->Ntr1.fval, 0.5);
    l = make_fcon(1.0, bt_double);
    r = make_fcon(0.0, bt_double);
    n = make_node(op_div, t_double, nullptr, nullptr, l, r);
    EXPECT_EQ(bin_fold_node(n, l, r, 1), 1);
    // The folded quotient is 0.0, not the infinity that IEEE division would give, and the error is
    // reported as for integers.
    EXPECT_EQ(n->Ntr1.fval, 0.0);
    EXPECT_EQ(reported(), "Error t.c(7): division by zero\r\n");
}

// One fold with a single constant operand. The result field is compared just when result_op is
// op_icon; in the other rows its 0 is a filler.
struct one_constant_case {
    int op;
    type_desc type;
    bool constant_left;
    int32_t value;
    int folded;
    int result_op;      // op after the fold
    int32_t result;     // constant result when result_op is op_icon
    const char* message;
};

TEST_F(Expressions, OneConstantOperandFollowsCantab) {
    const int o_leaf = op_simple_leaf;
    // The rows fall into groups. Identities drop the operator (x * 1 and x - 0 become x), and
    // absorbing constants drop the variable (x * 0 is 0, x || 5 is 1). A -1 turns the operator
    // into a unary one: x ^ -1 becomes ~x, and x *= -1 negates x in place. An unsigned x >= 0 is
    // constantly 1, while x > 0 and 0 < x become x != 0. Some plausible folds are not made: 0 - x
    // and x % 1 stay as they are, and x / 0 stays but draws a warning.
    const one_constant_case cases[] = {
        {op_mul, t_int, false, 1, 1, o_leaf, 0, ""},
        {op_mul, t_int, true, 1, 1, o_leaf, 0, ""},
        {op_mul, t_int, false, 0, 1, op_icon, 0, ""},
        {op_sub, t_int, false, 0, 1, o_leaf, 0, ""},
        {op_sub, t_int, true, 0, 0, op_sub, 0, ""},
        {op_mod, t_int, false, 1, 0, op_mod, 0, ""},
        {op_or, t_int, false, -1, 1, op_icon, -1, ""},
        {op_xor, t_int, false, -1, 1, op_compl, 0, ""},
        {op_mul, t_int, true, -1, 1, op_neg, 0, ""},
        {op_mul_assign, t_int, false, -1, 1, op_negate_self, 0, ""},
        {op_xor_assign, t_int, false, -1, 1, op_complement_self, 0, ""},
        {op_mul_assign, t_int, false, 0, 1, op_assign, 0, ""},
        {op_oror, t_int, false, 5, 1, op_icon, 1, ""},
        {op_andand, t_int, false, 0, 1, op_icon, 0, ""},
        {op_div, t_int, false, 0, 0, op_div, 0, "  Warning t.c(7): runtime division by zero\r\n"},
        {op_uge, t_int, false, 0, 1, op_icon, 1, "  Warning t.c(7): constant unsigned comparison\r\n"},
        {op_ult, t_int, false, 0, 1, op_icon, 0, "  Warning t.c(7): constant unsigned comparison\r\n"},
        {op_ule, t_int, true, 0, 1, op_icon, 1, "  Warning t.c(7): constant unsigned comparison\r\n"},
        {op_ugt, t_int, false, 0, 1, op_ne, 0, "  Warning t.c(7): degenerate unsigned comparison\r\n"},
        {op_ule, t_int, false, 0, 1, op_eq, 0, "  Warning t.c(7): degenerate unsigned comparison\r\n"},
        {op_ult, t_int, true, 0, 1, op_ne, 0, "  Warning t.c(7): degenerate unsigned comparison\r\n"},
    };
    for (const one_constant_case& c : cases) {
        SCOPED_TRACE(testing::Message() << "op " << c.op << " value " << c.value
                                        << (c.constant_left ? " left" : " right"));
        capture.stop();
        capture.start(7);
        // This test relies on the numeric order of the operator codes: op_uge and the codes from
        // op_ule upward get an unsigned variable, the rest an int.
        node* x = simple_leaf(c.op == op_uge || c.op >= op_ule ? t_unsigned : t_int);
        node* k = make_icon(c.value, bt_int);
        node* l = c.constant_left ? k : x;
        node* r = c.constant_left ? x : k;
        node* n = make_node(c.op, c.type, nullptr, nullptr, l, r);
        EXPECT_EQ(bin_fold_node(n, l, r, 1), c.folded);
        EXPECT_EQ(n->op, c.result_op);
        if (c.result_op == op_icon) {
            EXPECT_EQ(n->Ntr1.ival, c.result);
        }
        // x *= 0 becomes x = 0, so the right operand must still be there and be the constant 0.
        if (c.result_op == op_assign) {
            EXPECT_EQ(n->Ntr2.tn->Ntr1.ival, 0);
        }
        EXPECT_EQ(reported(), c.message);
    }
    // The classes of cantab's columns: -1, 0, 1, 2 and any other value, as
    // integer or floating constants; no operand is no constant.
    const struct {
        double value;
        int cls;
    } classes[] = {{-1, 0}, {0, 1}, {1, 2}, {2, 3}, {3, 4}, {0.5, 4}};
    for (const auto& c : classes) {
        node* i = make_icon(int32_t(c.value), bt_int);
        node* f = make_fcon(c.value, bt_double);
        // Fractions are skipped for the integer icon. 0.5 would be cut to 0 and land in class 1,
        // while the table expects class 4 for the floating constant.
        if (c.value == int32_t(c.value)) {
            EXPECT_EQ(const_class(i), c.cls) << c.value;
        }
        EXPECT_EQ(const_class(f), c.cls) << c.value;
        // These constants were never put into a tree, so they are released one by one.
        node_release(i);
        node_release(f);
    }
    EXPECT_EQ(const_class(nullptr), -1);
}

// x * 2 turns into x + x when x is a float register variable. The comparison variable, an auto
// double, differs in both type and storage and keeps its multiplication.
TEST_F(Expressions, TimesTwoBecomesAnAdditionForAFloatRegisterOnly) {
    symbol* f = var("f", kind_register, t_float);
    f->flags |= sf_assigned;
    node* x = make_leaf(f);
    simplify(x, 1);
    node* two = make_icon(2, bt_int);
    node* n = make_node(op_mul, t_float, nullptr, nullptr, x, two);
    // A return of 0 does not mean that the node is unchanged: the operator is now op_add, and the
    // constant 2 has given way to a second leaf.
    EXPECT_EQ(bin_fold_node(n, x, two, 1), 0);
    EXPECT_EQ(n->op, op_add);
    EXPECT_EQ(n->Ntr2.tn->op, op_simple_leaf);

    node* d = simple_leaf(t_double);
    two = make_icon(2, bt_int);
    n = make_node(op_mul, t_double, nullptr, nullptr, d, two);
    EXPECT_EQ(bin_fold_node(n, d, two, 1), 0);
    EXPECT_EQ(n->op, op_mul);

    // The same with the constant on the left.
    d = simple_leaf(t_double);
    two = make_icon(2, bt_int);
    n = make_node(op_mul, t_double, nullptr, nullptr, two, d);
    EXPECT_EQ(bin_fold_node(n, two, d, 1), 0);
    EXPECT_EQ(n->op, op_mul);
    f = var("g", kind_register, t_float);
    f->flags |= sf_assigned;
    x = make_leaf(f);
    simplify(x, 1);
    two = make_icon(2, bt_int);
    // The constant is on the left this time, and the outcome has to be the same as for x * 2.
    n = make_node(op_mul, t_float, nullptr, nullptr, two, x);
    EXPECT_EQ(bin_fold_node(n, two, x, 1), 0);
    EXPECT_EQ(n->op, op_add);
}

// Division in the target's arithmetic: by zero gives 0 (the folding
// reports it), and the one quotient that overflows wraps.
TEST(Folding, TargetDivisionByZeroAndOverflow) {
    EXPECT_EQ(target_div(7, 0), 0);
    EXPECT_EQ(target_mod(7, 0), 0);
    // The true quotient, 2147483648, does not fit in 32 bits, and dividing these values directly
    // is undefined in C++, so target_div has to treat the pair apart.
    EXPECT_EQ(target_div(INT32_MIN, -1), INT32_MIN);
    EXPECT_EQ(target_mod(INT32_MIN, -1), 0);
    // Division cuts toward zero and the remainder takes the sign of the dividend: -3 * 2 + -1 is
    // -7.
    EXPECT_EQ(target_div(-7, 2), -3);
    EXPECT_EQ(target_mod(-7, 2), -1);
}

// One binary operator on two variables, with the conversion it should insert. left_converted picks
// the child to inspect; when no conversion is expected, that child must still be a plain op_name.
struct conversion_case {
    int op;
    type_desc left, right;
    int converted_op;      // operator of the conversion node, 0 for none
    bool left_converted;
    uint16_t result_word;  // type word of the result
    const char* message;
};

TEST_F(Expressions, ArithmeticConversionsAndTheirWarnings) {
    EXPECT_EQ(make_conv(nullptr, t_long, 3, 0), nullptr);  // no operand, no conversion node
    const char* lose = "  Warning t.c(7): conversion may lose significant digits\r\n";
    // Arithmetic brings the narrower side up to the wider one, so char + long converts the left
    // operand. Assignment converts the right side to the left's type, which can lose digits: char
    // = long warns. short = int narrows too, but is silent while sig_plus is off. Between int and
    // unsigned no node is inserted; the result type alone changes, to unsigned for the addition.
    const conversion_case cases[] = {
        {op_add, t_char, t_long, 122, true, bt_long, ""},
        {op_assign, t_char, t_long, 138, false, bt_char, lose},
        {op_assign, t_short, t_int, 133, false, bt_short, ""},
        {op_add, t_short, t_int, 127, true, bt_int, ""},
        {op_assign, t_int, t_double, 152, false, bt_int, ""},
        {op_shl, t_char, t_long, 138, false, bt_char, ""},  // a count loses nothing
        {op_add, t_int, t_unsigned, 0, false, bt_unsigned, ""},
        {op_assign, t_int, t_unsigned, 0, false, bt_int, ""},
        {op_lt, t_unsigned, t_int, 0, false, bt_int, ""},
    };
    for (const conversion_case& c : cases) {
        SCOPED_TRACE(testing::Message() << "op " << c.op << " base " << int(c.left.bytes[0])
                                        << " with " << int(c.right.bytes[0]));
        capture.stop();
        capture.start(7);
        node* l = make_leaf(var("l", kind_auto, c.left));
        node* r = make_leaf(var("r", kind_auto, c.right));
        node* n = op2(c.op, l, r);
        EXPECT_EQ(type_word(n->type), c.result_word);
        node* converted = c.left_converted ? n->Ntr1.tn : n->Ntr2.tn;
        // An unconverted operand is still op_name because these trees are built but not
        // simplified.
        EXPECT_EQ(converted->op, c.converted_op ? c.converted_op : op_name);
        EXPECT_EQ(reported(), c.message);
    }
    // With sig_plus on, two narrowings that are otherwise silent warn as well: int to short and
    // long double to double. The capture still runs from the last table row, which reports
    // nothing, so the text at the end is exactly these two warnings.
    settings.sig_plus = 1;
    EXPECT_EQ(op2(op_assign, make_leaf(var("s", kind_auto, t_short)),
                  make_leaf(var("i", kind_auto, t_int)))->Ntr2.tn->op, 133);
    EXPECT_EQ(op2(op_assign, make_leaf(var("d", kind_auto, t_double)),
                  make_leaf(var("e", kind_auto, make_type(bt_long_double))))->Ntr2.tn->op, 161);
    // Switched off again so that the setting covers these two assignments alone.
    settings.sig_plus = 0;
    EXPECT_EQ(reported(), std::string(lose) + lose);
}

TEST_F(Expressions, PointerConversionsAndChecks) {
    struct pointer_case {
        int op;
        type_desc left;
        // A plain function pointer, so the lambdas below cannot capture and get the fixture as an
        // argument. Operands are built anew per case because a node goes into one tree; the
        // builder for 1 serves three rows.
        node* (*right)(Expressions*);
        const char* message;
    };
    auto zero = [](Expressions*) { return make_icon(0, bt_int); };
    auto one = [](Expressions*) { return make_icon(1, bt_int); };
    auto cp = [](Expressions* t) { return make_leaf(t->var("cp", kind_auto, t_char_ptr)); };
    auto ccp = [](Expressions* t) { return make_leaf(t->var("ccp", kind_auto, t_const_char_ptr)); };
    auto up = [](Expressions* t) { return make_leaf(t->var("up", kind_auto, t_uchar_ptr)); };
    auto ip = [](Expressions* t) { return make_leaf(t->var("ip", kind_auto, t_int_ptr)); };
    auto fl = [](Expressions* t) { return make_leaf(t->var("f", kind_auto, t_float)); };
    // The constant 0 converts to a pointer silently, while 1 draws a warning when assigned but is
    // a normal operand of + and -. The const check works in one direction: char * = const char *
    // is an error, const char * = char * is fine.
    const pointer_case cases[] = {
        {op_assign, t_int_ptr, zero, ""},
        {op_assign, t_int_ptr, one, "  Warning t.c(7): non-portable pointer conversion\r\n"},
        {op_add, t_int_ptr, one, ""},
        {op_sub, t_int_ptr, one, ""},
        {op_assign, t_int_ptr, fl, "Error t.c(7): illegal conversion\r\n"},
        {op_assign, t_int_ptr, cp, "  Warning t.c(7): suspicious pointer conversion\r\n"},
        {op_assign, t_char_ptr, up,
         "  Warning t.c(7): mixing pointers to signed and unsigned char\r\n"},
        {op_sub, t_int_ptr, cp,
         "Error t.c(7): pointer operands of '-' must have the same type\r\n"},
        {op_mul, t_int_ptr, ip,
         "Error t.c(7): illegal use of pointer\r\n"},
        {op_assign, t_char_ptr, ccp, "Error t.c(7): pointer assignment allows const violation\r\n"},
        {op_assign, t_const_char_ptr, cp, ""},
    };
    int i = 0;
    for (const pointer_case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << i++);
        capture.stop();
        capture.start(7);
        // The resulting node is ignored and the messages alone are compared. op2 still checks that
        // the rejected combinations leave the operand stack balanced.
        op2(c.op, make_leaf(var("p", kind_auto, c.left)), c.right(this));
        EXPECT_EQ(reported(), c.message);
    }
}

TEST_F(Expressions, PointerArithmeticIsScaled) {
    // p + 4 scales the 4 by the size of an int; ip - jp is a long difference
    // divided by the element size; a char pointer difference needs no scaling.
    node* sum = op2(op_add, make_leaf(var("p", kind_auto, t_int_ptr)), make_icon(4, bt_int));
    EXPECT_EQ(sum->op, op_add);
    // A fatal check, because the next line follows the pointers of this node.
    ASSERT_EQ(sum->Ntr2.tn->op, op_offset_int);
    // The scale is 2, the size of an int on the target, so p + 4 moves by 8 bytes once the tree is
    // simplified.
    EXPECT_EQ(sum->Ntr2.tn->Ntr2.tn->Ntr1.ival, 2);
    node* diff = op2(op_sub, make_leaf(var("ip", kind_auto, t_int_ptr)),
                     make_leaf(var("jp", kind_auto, t_int_ptr)));
    EXPECT_EQ(diff->op, op_ptr_diff);
    EXPECT_EQ(type_word(diff->type), bt_int);
    EXPECT_EQ(diff->Ntr1.tn->op, op_sub);
    // The inner subtraction is done as long, and the op_ptr_diff node around it brings the result
    // back to int.
    EXPECT_EQ(type_word(diff->Ntr1.tn->type), bt_long);
    node* cdiff = op2(op_sub, make_leaf(var("cp", kind_auto, t_char_ptr)),
                      make_leaf(var("dp", kind_auto, t_char_ptr)));
    EXPECT_EQ(cdiff->op, op_sub);
    node* cmp = op2(op_lt, make_leaf(var("u", kind_auto, t_unsigned)), make_icon(0, bt_int));
    // build_op picks the unsigned operator because one side is unsigned. It gives no warning about
    // the comparison with 0: that one comes from the folding, which has not run here.
    EXPECT_EQ(cmp->op, op_ult);
    EXPECT_EQ(reported(), "");
}

TEST_F(Expressions, OperandRules) {
    struct rule_case {
        const char* what;
        node* (*build)(Expressions*);
        // The operator left at the root, which also shows how build_op recovers from an error.
        int result_op;
        const char* message;
    };
    // After an error, the unary operators and the call drop out and leave their operand, so &5
    // yields the constant and x() the name. The rejected assignments and the shift keep their
    // operator. A target that is const and volatile may be assigned without a message, unlike one
    // that is const alone. 1 ? 2 : 3 is already folded to 2 when build_op returns, without a call
    // to simplify.
    const rule_case cases[] = {
        {"5 = x",
         [](Expressions* t) { return t->op2(op_assign, make_icon(5, bt_int), make_leaf(t->var("x", kind_auto, t_int))); },
         op_assign, "Error t.c(7): lvalue required\r\n"},
        {"&r of a register",
         [](Expressions* t) { return t->op1(op_address, make_leaf(t->var("r", kind_register, t_int))); },
         op_reg_name, "Error t.c(7): can't take address of register\r\n"},
        {"&5", [](Expressions* t) { return t->op1(op_address, make_icon(5, bt_int)); }, op_icon,
         "Error t.c(7): does not have address\r\n"},
        {"*5", [](Expressions* t) { return t->op1(op_indirect, make_icon(5, bt_int)); }, op_icon,
         "Error t.c(7): illegal indirection\r\n"},
        {"c = 1 with c const",
         [](Expressions* t) { return t->op2(op_assign, make_leaf(t->var("c", kind_auto, make_type(bt_int | tq_const))), make_icon(1, bt_int)); },
         op_assign, "Error t.c(7): assignment to 'const' object\r\n"},
        {"v = 1 with v const volatile",
         [](Expressions* t) { return t->op2(op_assign, make_leaf(t->var("v", kind_auto, make_type(bt_int | tq_const | tq_volatile))), make_icon(1, bt_int)); },
         op_assign, ""},
        {"f << 2 with f a float",
         [](Expressions* t) { return t->op2(op_shl, make_leaf(t->var("f", kind_auto, t_float)), make_icon(2, bt_int)); },
         op_shl, "Error t.c(7): illegal type of operand\r\n"},
        {"x() of an int",
         [](Expressions* t) { return t->op2(op_call, make_leaf(t->var("x", kind_auto, t_int)), nullptr); },
         op_name, "Error t.c(7): call of non-function\r\n"},
        {"1 ? 2 : 3",
         [](Expressions* t) { node* pair = t->op2(op_colon, make_icon(2, bt_int), make_icon(3, bt_int)); return t->op2(op_question, make_icon(1, bt_int), pair); },
         op_icon, ""},
        {"sizeof of an array of 3 longs",
         [](Expressions* t) {
             symbol* a = t->var("a", kind_auto, make_type(bt_long, {d_array}));
             // The dimension is kept in the symbol's derivation list, not in the type word. With 3
             // elements of 4 bytes, sizeof gives 12.
             a->deriv = deriv_list_new(1);
             set_cell_dimension(a->deriv, 3);
             return t->op1(op_sizeof, make_leaf(a)); },
         op_icon, ""},
    };
    for (const rule_case& c : cases) {
        SCOPED_TRACE(c.what);
        capture.stop();
        capture.start(7);
        node* n = c.build(this);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->op, c.result_op);
        // Needed for the op1 cases, since op1 does not check the count itself.
        EXPECT_EQ(operand_count(), 0);
        EXPECT_EQ(reported(), c.message);
        // The extra value checks are chosen by the text of the case name. Rewording that name
        // would skip the check without a failure.
        if (std::strcmp(c.what, "1 ? 2 : 3") == 0) {
            EXPECT_EQ(n->Ntr1.ival, 2);
        }
        if (std::strncmp(c.what, "sizeof", 6) == 0) {
            EXPECT_EQ(n->Ntr1.ival, 12);
        }
    }
}

// An array operand of + is wrapped in an op_address node of type pointer to int, and the sum takes
// that pointer type. The new node's sub holds the array's storage kind.
TEST_F(Expressions, ArraysDecayAndKeepTheirStorageByte) {
    symbol* a = var("a", kind_auto, make_type(bt_int, {d_array}));
    a->deriv = deriv_list_new(1);
    set_cell_dimension(a->deriv, 10);
    node* sum = op2(op_add, make_leaf(a), make_icon(1, bt_int));
    node* decayed = sum->Ntr1.tn;
    EXPECT_EQ(decayed->op, op_address);
    EXPECT_EQ(decayed->sub, kind_auto);
    EXPECT_EQ(type_word(decayed->type), tw_pointer | bt_int);
    EXPECT_EQ(type_word(sum->type), tw_pointer | bt_int);
}

TEST_F(Expressions, SimplifyMakesLeavesAndReportsUseBeforeDefinition) {
    EXPECT_EQ(simplify(nullptr, 1), 0);  // a missing operand folds nothing
    symbol* x = var("x", kind_auto, t_int);
    node* read = make_leaf(x);
    // 0 says that nothing was folded, yet the node has been rewritten from a name to a simple
    // leaf.
    EXPECT_EQ(simplify(read, 1), 0);
    EXPECT_EQ(read->op, op_simple_leaf);
    EXPECT_EQ(read->sub, leaf_auto);
    EXPECT_EQ(reported(), "  Warning t.c(7): 'x' possibly used before definition\r\n");

    // x = x + 1 marks x assigned before its right side is read.
    symbol* y = var("y", kind_auto, t_int);
    // y has no assignment before this point, so its read on the right would be reported if
    // simplify took the right side first.
    node* assign = op2(op_assign, make_leaf(y), op2(op_add, make_leaf(y), make_icon(1, bt_int)));
    simplify(assign, 1);
    EXPECT_TRUE(y->flags & sf_assigned);
    EXPECT_TRUE(y->flags & sf_used);
    // &z counts as assignment and use; a static is never reported.
    symbol* z = var("z", kind_auto, t_int);
    simplify(op1(op_address, make_leaf(z)), 1);
    simplify(make_leaf(z), 1);
    simplify(make_leaf(var("s", kind_static, t_int)), 1);
    // The capture has run since the start of the test, so the single message about x also shows
    // that y, z and the static added none.
    EXPECT_EQ(reported(), "  Warning t.c(7): 'x' possibly used before definition\r\n");
}

TEST_F(Expressions, SimplifyFoldsConversionsAddressesAndDisplacements) {
    struct unary_case {
        int conversion;
        node* constant;
        int result_op;
        int32_t ival;
        double fval;
    };
    // The conversion decides the kind of constant: 134 gives an op_lcon even though the node is
    // typed int. 2.7 is cut to 2, and negating INT32_MIN wraps back to INT32_MIN.
    const unary_case cases[] = {
        {134, make_icon(5, bt_int), op_lcon, 5, 0},        // (long)5
        {152, make_fcon(2.7, bt_double), op_icon, 2, 0},   // (int)2.7
        {132, make_icon(300, bt_int), op_icon, 300, 0},    // (char)300 keeps its value
        {op_neg, make_fcon(3.5, bt_double), op_fcon, 0, -3.5},
        {op_not, make_icon(0, bt_int), op_icon, 1, 0},
        {op_compl, make_icon(0, bt_int), op_icon, -1, 0},
        {op_neg, make_icon(INT32_MIN, bt_long), op_icon, INT32_MIN, 0},
    };
    for (const unary_case& c : cases) {
        SCOPED_TRACE(testing::Message() << "op " << c.conversion);
        node* n = make_node(c.conversion, t_int, nullptr, nullptr, c.constant, nullptr);
        EXPECT_EQ(simplify(n, 1), 1);
        EXPECT_EQ(n->op, c.result_op);
        // Ntr1 holds either an integer or a double depending on op, so just the matching member is
        // read.
        if (c.result_op == op_fcon) {
            EXPECT_EQ(n->Ntr1.fval, c.fval);
        } else {
            EXPECT_EQ(n->Ntr1.ival, c.ival);
        }
    }
    // p + 4 with p an auto int pointer: one leaf displaced by 8.
    symbol* p = var("p", kind_auto, t_int_ptr);
    p->flags |= sf_assigned;
    node* sum = op2(op_add, make_leaf(p), make_icon(4, bt_int));
    EXPECT_EQ(simplify(sum, 1), 1);
    EXPECT_EQ(sum->op, op_simple_leaf);
    // The addition vanishes into the leaf: sub combines the storage class with the displaced mode,
    // and Ntr2 holds the byte offset, 4 * 2 = 8.
    EXPECT_EQ(sum->sub, leaf_auto | mode_displaced);
    EXPECT_EQ(sum->Ntr2.ival, 8);
    // *&x is x.
    symbol* x = var("x", kind_auto, t_int);
    x->flags |= sf_assigned;
    node* back = op1(op_indirect, op1(op_address, make_leaf(x)));
    simplify(back, 1);
    EXPECT_EQ(back->op, op_simple_leaf);
    // The mask strips the storage part of sub. What remains must be the plain value mode, so the
    // address and the indirection have cancelled out.
    EXPECT_EQ(back->sub & leaf_mode_mask, mode_value);
    EXPECT_EQ(reported(), "");
}

TEST_F(Expressions, EvaluationOrder) {
    symbol* i = var("i", kind_auto, t_int);
    symbol* x = var("x", kind_auto, t_int);
    i->flags |= sf_assigned;
    x->flags |= sf_assigned;
    // Makes a new leaf at each use, because node_release frees a whole tree and two trees, or two
    // places in one, must not share a node.
    auto I = [&] { return make_leaf(i); };
    auto post = [&](node* n) { return op2(op_post_inc, n, make_icon(1, bt_int)); };
    auto pre = [&](node* n) { return op2(op_pre_inc, n, make_icon(1, bt_int)); };
    // v[0] + v[1] + ... + v[n-1] + tail: n other variables seen first.
    symbol* v[10];
    for (symbol*& s : v) {
        // The ten symbols share the name "v" but are separate objects. The last case fills the
        // table with them, which works because variables are told apart by symbol, not by name.
        s = var("v", kind_auto, t_int);
        s->flags |= sf_assigned;
    }
    auto after_others = [&](int n, node* tail) {
        // Builds from the right, so v[0] ends up outermost and the tail deepest: v0 + (v1 + (... +
        // tail)).
        for (int k = n - 1; k >= 0; k--) tail = op2(op_add, make_leaf(v[k]), tail);
        return tail;
    };
    struct order_case {
        const char* what;
        node* tree;
        bool reported;
    };
    const char* undefined = "  Warning t.c(7): evaluation order undefined\r\n";
    // A change and another use of i are reported when nothing orders them. && and the comma do
    // order their operands, so those cases are silent, and so are ++i + i and i += i. With nine
    // others, i takes the tenth and last place in the table and is still caught.
    const order_case cases[] = {
        {"i = i++", op2(op_assign, I(), post(I())), true},
        {"x = i++ + i", op2(op_assign, make_leaf(x), op2(op_add, post(I()), I())), true},
        {"i++ + i", op2(op_add, post(I()), I()), true},
        {"++i + i", op2(op_add, pre(I()), I()), false},
        {"i = i + 1", op2(op_assign, I(), op2(op_add, I(), make_icon(1, bt_int))), false},
        {"i += i", op2(op_add_assign, I(), I()), false},
        {"i++ && i", op2(op_andand, post(I()), I()), false},
        {"i++, i", op2(op_comma, post(I()), I()), false},
        {"v0 + ... + v8 + (i++ + i)", after_others(9, op2(op_add, post(I()), I())), true},
        {"v0 + v1 + v0 + (i++ + i)",
         after_others(2, op2(op_add, make_leaf(v[0]), op2(op_add, post(I()), I()))), true},
        // The table holds ten variables: an eleventh is not tracked.
        {"v0 + ... + v9 + (i++ + i)", after_others(10, op2(op_add, post(I()), I())), false},
    };
    for (const order_case& c : cases) {
        SCOPED_TRACE(c.what);
        capture.stop();
        capture.start(7);
        // simplify comes first, so eval_check walks the simplified tree. As the variables are
        // marked assigned, simplify adds no warning of its own to the text compared below.
        simplify(c.tree, 1);
        eval_check(c.tree);
        node_release(c.tree);
        EXPECT_EQ(reported(), c.reported ? undefined : "");
    }
    // Holds only if the nodes that building and simplifying replaced were given back too, not just
    // those still in the trees.
    EXPECT_EQ(pool_stats.nodes_in_use, 0);
}

}  // namespace

namespace {

// The parser refuses trees deeper than 8192 levels; the walks over a tree
// of that depth stay within the stack.
TEST_F(Expressions, WalksOverTheDeepestTreeStayWithinTheStack) {
    symbol* x = var("x", kind_auto, t_int);
    x->flags |= sf_assigned;
    node* tree = make_leaf(x);
    // Calls make_node directly, without the parser and its limit, and goes 8 levels past 8192. The
    // depth is on the left side; each right operand is a single leaf.
    for (int i = 0; i < 8200; i++)
        tree = make_node(op_add, t_int, nullptr, nullptr, tree, make_leaf(x));
    EXPECT_EQ(simplify(tree, 1), 0);
    eval_check(tree);
    // The release is a walk over the full depth as well, so it is part of what is tested here.
    node_release(tree);
    EXPECT_EQ(pool_stats.nodes_in_use, 0);
}

}  // namespace
