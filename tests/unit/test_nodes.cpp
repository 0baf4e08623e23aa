// Expression nodes: the node pool's counters and recycling, the constructors
// and the operator attribute table that the parser's precedences come from.
#include "pass1/expr/node.h"
#include "tests/unit/decl_test_support.h"

using namespace pass1;

namespace {

// Builds small expression and statement trees by hand, without parsing any source text, and checks
// the fields and pool counters that result. The tests that count nodes compare exact totals, so
// they need a pool from which nothing has been taken before they start. Trees are mostly left
// unreleased at the end of a test. The last three tests make no nodes: they read op_precedence and
// op_attr, first for chosen operators and then code by code, so a renumbered operator or a changed
// attribute has to be matched in these tables too.
class Nodes : public DeclTest {};

TEST_F(Nodes, NewNodesAreZeroedAndStampedWithTheLine) {
    lexer.token_line = 31;
    node* n = node_new();
    EXPECT_EQ(n->line, 31);
    EXPECT_EQ(n->op, 0);
    EXPECT_EQ(n->Ntr1.tn, nullptr);
    // The node is dirtied before its release, so the zero checks after reuse show that node_new
    // clears recycled memory and does not merely find it untouched.
    n->op = op_add;
    n->Ntr2.ival = 5;
    node_release(n);
    lexer.token_line = 32;
    node* again = node_new();
    // The node released last is the first handed out again; the checks below depend on getting
    // this same address back.
    EXPECT_EQ(again, n);
    EXPECT_EQ(again->op, 0);
    EXPECT_EQ(again->Ntr2.ival, 0);
    EXPECT_EQ(again->freed, 0);
    EXPECT_EQ(again->line, 32);
}

// Two nodes are made and one is given back, so 2 - 1 leaves 1 in use however often a is released,
// and releasing null changes no counter. The high mark stays at 2 because it records the peak, not
// the current count.
TEST_F(Nodes, DoubleReleaseCountsOnce) {
    node* a = node_new();
    node* b = node_new();
    node_release(a);
    node_release(a);
    node_release(nullptr);
    EXPECT_EQ(pool_stats.nodes_in_use, 1);
    EXPECT_EQ(pool_stats.nodes_high, 2);
    // a is on the chain once: the next two nodes are a and a fresh one
    node* c = node_new();
    // Had the second release chained a again, d would also be a, and two owners would write to one
    // node.
    node* d = node_new();
    EXPECT_EQ(c, a);
    EXPECT_NE(d, a);
    EXPECT_NE(d, b);
}

TEST_F(Nodes, The257thNodeOpensASecondChunk) {
    for (int i = 0; i < 256; i++) node_new();
    // Taking the chunk's last node does not open another chunk; only the next request does.
    EXPECT_EQ(pool_stats.node_chunks, 1);
    node_new();
    EXPECT_EQ(pool_stats.node_chunks, 2);
    // The byte figure is the size of one chunk, not the total: it is still 256 nodes' worth with
    // two chunks open.
    EXPECT_EQ(pool_stats.node_chunk_bytes, int32_t(256 * sizeof(node)));
    EXPECT_EQ(pool_stats.nodes_in_use, 257);
    EXPECT_EQ(pool_stats.nodes_high, 257);
}

// make_node is handed both operands each time, and the operator code decides whether the second is
// stored or left null. The same two leaves serve under several parents, which works here because
// only the pointers are compared and no tree is released.
TEST_F(Nodes, SecondOperandOnlyForBinaryOperators) {
    node* left = make_icon(1, bt_int);
    node* right = make_icon(2, bt_int);
    type_desc t = make_type(bt_long);
    node* conversion = make_node(op_conv_first + 3, t, nullptr, nullptr, left, right);
    EXPECT_EQ(conversion->Ntr1.tn, left);
    EXPECT_EQ(conversion->Ntr2.tn, nullptr);
    node* sum = make_node(op_add, t, nullptr, nullptr, left, right);
    EXPECT_EQ(sum->Ntr2.tn, right);
    EXPECT_EQ(type_word(sum->type), bt_long);
    EXPECT_EQ(sum->sub, 0);
    // the scaling conversions and the bit-field extract keep theirs
    for (int op : {op_ptr_diff, op_offset_char, op_offset_int, op_bit_extract})
        EXPECT_EQ(make_node(op, t, nullptr, nullptr, left, right)->Ntr2.tn, right) << op;
    // op_offset_long differs from the char and int offsets above: it drops the second operand, as
    // the unary operators do.
    for (int op : {op_offset_long, op_not, op_indirect, op_address})
        EXPECT_EQ(make_node(op, t, nullptr, nullptr, left, right)->Ntr2.tn, nullptr) << op;
}

// The depth kept before simplify is the recursion the walks need: a chain
// through first operands costs one level, each second operand one more.
TEST_F(Nodes, TreeDepthGrowsWithSecondOperandsOnly) {
    type_desc t = make_type(bt_int);
    // Each call makes a new leaf, so no node appears twice in a tree.
    auto leaf = [] { return make_icon(1, bt_int); };
    EXPECT_EQ(tree_depth(leaf()), 0);
    EXPECT_EQ(tree_depth(nullptr), 0);
    node* chain = leaf();
    for (int i = 0; i < 50; i++) chain = make_node(op_add, t, nullptr, nullptr, chain, leaf());
    // The expected values fit the larger of the first operand's depth and the second's plus one.
    // The first sum gives max(0, 0 + 1) = 1, and each further one max(1, 0 + 1) = 1.
    EXPECT_EQ(tree_depth(chain), 1);
    node* unary = leaf();
    for (int i = 0; i < 50; i++) unary = make_node(op_neg, t, nullptr, nullptr, unary, nullptr);
    // A null second operand has depth 0 and still costs its level, so a unary chain gives 1 and
    // not 0.
    EXPECT_EQ(tree_depth(unary), 1);
    node* nested = leaf();
    for (int i = 0; i < 50; i++) nested = make_node(op_assign, t, nullptr, nullptr, leaf(), nested);
    EXPECT_EQ(tree_depth(nested), 50);
    // the deeper side decides: a first operand of depth 50 under a sum
    // whose second operand is a leaf, then a second of depth 50
    EXPECT_EQ(tree_depth(make_node(op_add, t, nullptr, nullptr, nested, leaf())), 50);
    // Here max(1, 50 + 1) = 51; with the deep tree as first operand, the line before gives max(50,
    // 0 + 1) = 50.
    EXPECT_EQ(tree_depth(make_node(op_add, t, nullptr, nullptr, chain, nested)), 51);
}

TEST_F(Nodes, Constants) {
    node* i = make_icon(-70000, bt_long);
    EXPECT_EQ(i->op, op_icon);
    // -70000 does not fit in 16 bits; cut to that width it would read back as -4464.
    EXPECT_EQ(i->Ntr1.ival, -70000);
    EXPECT_EQ(type_low32(i->type), uint32_t(bt_long));
    EXPECT_EQ(i->deriv, nullptr);
    node* f = make_fcon(2.5, bt_double);
    EXPECT_EQ(f->op, op_fcon);
    // 2.5 has an exact binary form, so comparing for equality is sound.
    EXPECT_EQ(f->Ntr1.fval, 2.5);
    EXPECT_EQ(type_word(f->type), bt_double);
}

TEST_F(Nodes, LeavesCarryTheSymbolsKindUnlessItIsAPointer) {
    strct body{};
    deriv_cell* cells = deriv_list_new(1);
    // This cell holds the array's element count.
    cells[0].value = 10;

    symbol array{};
    array.kind = kind_auto;
    array.type = make_type(bt_int, {d_array});
    array.deriv = cells;
    node* a = make_leaf(&array);
    EXPECT_EQ(a->op, op_name);
    EXPECT_EQ(a->sub, kind_auto);
    EXPECT_EQ(a->deriv, cells);
    // The leaf points at the symbol itself, so the symbol must outlive the node.
    EXPECT_EQ(a->Ntr1.sym, &array);
    // 10 elements of a 2-byte int make 20 bytes.
    EXPECT_EQ(type_size(a), 20);

    symbol pointer{};
    pointer.kind = kind_auto;
    pointer.type = make_type(bt_struct, {d_pointer});
    pointer.strct = &body;
    node* p = make_leaf(&pointer);
    // The storage kind is kind_auto as for the array above, yet sub stays 0 because the outermost
    // derivation is a pointer.
    EXPECT_EQ(p->sub, 0);
    EXPECT_EQ(p->strct, &body);
    EXPECT_TRUE(types_equal(p, &pointer, 0));

    symbol function{};
    function.kind = kind_extern;
    function.type = make_type(bt_int, {d_function});
    EXPECT_EQ(make_leaf(&function)->sub, kind_extern);

    symbol reg{};
    reg.kind = kind_register;
    reg.type = make_type(bt_int);
    node* r = make_leaf(&reg);
    // A register symbol changes the operator as well as sub.
    EXPECT_EQ(r->op, op_reg_name);
    EXPECT_EQ(r->sub, kind_register);
}

// The operands after the statement code fill Ntr1, Ntr2 and Ntr3 in that order, and those left out
// stay null.
TEST_F(Nodes, StatementNodes) {
    node* cond = make_icon(1, bt_int);
    node* body = make_stmt(st_break);
    node* w = make_stmt(st_while, cond);
    EXPECT_EQ(w->op, st_while);
    EXPECT_EQ(w->Ntr1.tn, cond);
    EXPECT_EQ(w->Ntr2.tn, nullptr);
    node* s = make_stmt(st_switch, cond, body, w);
    EXPECT_EQ(s->Ntr2.tn, body);
    EXPECT_EQ(s->Ntr3.tn, w);
    EXPECT_EQ(body->Ntr1.tn, nullptr);
}

// The binding precedences the expression parser relies on.
TEST_F(Nodes, OperatorPrecedences) {
    struct row {
        int precedence;
        std::initializer_list<int> codes;
    };
    // A larger number binds tighter: in a + b * c, op_mul at 26 takes b before op_add at 24 can.
    // Codes with no binding strength of their own give 0.
    const row rows[] = {
        {7, {op_comma}},
        {10, {op_assign, op_add_assign, op_sub_assign, op_mul_assign, op_div_assign,
              op_mod_assign, op_shr_assign, op_shl_assign, op_and_assign, op_or_assign,
              op_xor_assign}},
        {12, {op_question, op_colon}},
        {13, {op_oror}},
        {14, {op_andand}},
        {15, {op_or}},
        {16, {op_xor}},
        {17, {op_and}},
        {18, {op_eq, op_ne}},
        {20, {op_le, op_lt, op_ge, op_gt, op_ule, op_ult, op_uge, op_ugt}},
        {22, {op_shr, op_shl}},
        {24, {op_add, op_sub}},
        {26, {op_mul, op_div, op_mod}},
        {28, {op_pre_inc, op_pre_dec, op_post_inc, op_post_dec, op_address, op_indirect,
              op_cast, op_sizeof, op_not, op_neg, op_compl}},
        {30, {op_subscript, op_dot, op_arrow, op_call, op_call_no_args}},
        {31, {tk_lparen}},
        {2, {tk_rparen, tk_rbracket}},
        {7, {op_arg}},
        {0, {tk_semi, tk_lbrace, op_name, op_icon, op_conv_first, op_conv_last, 200}},
    };
    for (const row& r : rows)
        for (int code : r.codes) EXPECT_EQ(op_precedence(code), r.precedence) << code;
}

TEST_F(Nodes, OperatorAttributes) {
    // assignments are right-associative lvalue operators
    for (int op = op_add_assign; op <= op_xor_assign; op++) {
        EXPECT_TRUE(op_attr[op] & oa_assign) << op;
        EXPECT_TRUE(op_attr[op] & oa_lvalue) << op;
        EXPECT_TRUE(op_attr[op] & oa_right_assoc) << op;
        // This comparison needs the shift and bitwise assignments to keep the highest codes in the
        // range, from op_shr_assign to op_xor_assign.
        EXPECT_EQ(bool(op_attr[op] & oa_right_integral), op >= op_shr_assign) << op;
    }
    EXPECT_TRUE(op_attr[op_question] & oa_right_assoc);
    EXPECT_FALSE(op_attr[op_add] & oa_right_assoc);
    // commutative: + * & | ^ and the equality and relational tests
    for (int op : {op_add, op_mul, op_and, op_or, op_xor, op_eq, op_lt, op_ugt})
        EXPECT_TRUE(op_attr[op] & oa_commutative) << op;
    for (int op : {op_sub, op_div, op_shl, op_andand})
        EXPECT_FALSE(op_attr[op] & oa_commutative) << op;
    // no floating operands for % and the bit operators
    for (int op : {op_shr, op_and, op_xor, op_compl})
        EXPECT_TRUE(op_attr[op] & oa_left_integral) << op;
    EXPECT_FALSE(op_attr[op_div] & oa_left_integral);
    // Code 24 lies inside the leaf range without being a leaf, so a plain range test on the codes
    // would wrongly accept it.
    for (int op = op_name; op <= op_simple_leaf; op++)
        EXPECT_EQ(bool(op_attr[op] & oa_leaf), op != 24) << op;
    EXPECT_TRUE(op_attr[op_neg] & oa_arith_result);
    EXPECT_FALSE(op_attr[op_not] & oa_arith_result);
    EXPECT_TRUE(op_attr[op_lt] & oa_compare);
    EXPECT_EQ(op_attr[17], 0);
    EXPECT_EQ(op_attr[119], 0);
}

// Every attribute bit over the whole table: the codes that carry it and no
// others (code 24 carries nothing).
TEST_F(Nodes, EachAttributeBitMarksExactlyItsCodes) {
    // Both ends are inclusive; a single code is written with first equal to last.
    struct span {
        int first, last;
    };
    struct row {
        int bit;
        std::initializer_list<span> codes;
    };
    const row rows[] = {
        {oa_binary, {{8, 11}, {13, 16}, {30, 33}, {39, 50}, {52, 54}, {60, 106}, {110, 115},
                     {117, 117}, {165, 165}}},
        {oa_lvalue, {{30, 33}, {35, 35}, {70, 79}, {82, 82}}},
        {oa_compare, {{60, 69}}},
        {oa_assign, {{70, 106}}},
        {oa_left_integral, {{36, 36}, {45, 49}, {164, 164}}},
        {oa_right_integral, {{45, 49}, {75, 79}}},
        {oa_commutative, {{40, 40}, {42, 42}, {47, 49}, {60, 69}, {110, 113}}},
        {oa_right_assoc, {{8, 8}, {11, 11}, {30, 33}, {35, 36}, {70, 79}, {82, 82},
                          {115, 116}, {162, 164}}},
        {oa_leaf, {{20, 23}, {25, 28}}},
        {oa_arith_result, {{40, 46}, {115, 115}, {163, 163}}},
    };
    for (const row& r : rows)
        for (int code = 0; code < op_attr_count; code++) {
            bool listed = false;
            // A code is listed if one of the row's spans holds it. Code 12 falls between {8, 11}
            // and {13, 16}, so its oa_binary bit must be clear, and a stray bit fails just as a
            // lacking one does.
            for (const span& s : r.codes) listed |= code >= s.first && code <= s.last;
            EXPECT_EQ(bool(op_attr[code] & r.bit), listed) << "code " << code << " bit 0x"
                                                           << std::hex << r.bit;
        }
    // This compares the whole word, so it also covers bits that have no row above.
    EXPECT_EQ(op_attr[24], 0);
    // The codes pass1 never makes keep their words, precedence included.
    for (int code : {10, 13, 16, 50, 80, 81, 83, 106, 165})
        EXPECT_EQ(op_precedence(code), 0) << code;
    // These four share the precedence of op_and.
    for (int code = 110; code <= 113; code++) EXPECT_EQ(op_precedence(code), 17) << code;
}

}  // namespace
