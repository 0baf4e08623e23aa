// Prototype texts of function symbols built by hand, and the effort figure
// of the metrics report.
#include <cmath>

#include "pass1/decl/metrics.h"
#include "pass1/decl/prototypes.h"
#include "tests/unit/decl_test_support.h"

using namespace pass1;

namespace {

class Prototypes : public DeclTest {
protected:
    // The defaults suit a plain object: a type without function or array levels needs no cells.
    symbol* sym(const char* name, type_desc t, deriv_cell* cells = nullptr, int kind = kind_external) {
        symbol* s = symbol_new();
        s->name = name;
        s->type = t;
        s->deriv = cells;
        s->kind = uint8_t(kind);
        return s;
    }
    // Chains the parameters through side_next.
    symbol* params(std::initializer_list<symbol*> list) {
        // An empty list gives null, which prototype_text takes as no parameters. The last symbol's
        // side_next isn't written, so a symbol reused in another order would bring its old link
        // along.
        symbol* first = nullptr;
        symbol* last = nullptr;
        for (symbol* p : list) {
            if (last) last->side_next = p;
            else first = p;
            last = p;
        }
        return first;
    }
};

TEST_F(Prototypes, DefinitionsPrintAsPrototypes) {
    deriv_cell* one = deriv_list_new(1);
    // The levels are read from the name outwards: function, then pointer, is a function returning
    // a pointer. The cb parameter below has them the other way round and is a pointer to a
    // function.
    symbol* name_fn = sym("name", make_type(bt_char, {d_function, d_pointer}), deriv_list_new(1), kind_static);
    symbol* n = sym("n", make_type(bt_int));
    symbol* dots = sym("...", make_type(bt_int));
    EXPECT_EQ(prototype_text(name_fn, params({n, dots})), "static char *name(int n, ...)");
    settings.proto_dollar = 1;
    EXPECT_EQ(prototype_text(name_fn, params({n, dots})), "static char *name P((int n, ...))");
    settings.proto_dollar = 0;

    EXPECT_EQ(prototype_text(sym("g", make_type(bt_void, {d_function}), one), nullptr), "void g(void)");
    symbol* h = sym("h", make_type(bt_void, {d_function, d_pointer}), one);
    EXPECT_EQ(prototype_text(h, nullptr), "void *h(void)");
    // The entry replaces only the base type's word; the star is still added after it.
    settings.type_names[11] = "VOIDP";
    EXPECT_EQ(prototype_text(h, nullptr), "VOIDP *h(void)");
    settings.type_names[11] = "void";

    // int k(int (*cb)(int), long a[4]): the array parameter is a pointer by now
    param_list* inner = param_list_new(1);
    // The entry gets a type but no name, hence the blank left before the parenthesis in "(int )".
    inner->entries[0].type = make_type(bt_int);
    deriv_cell* cb_cells = deriv_list_new(1);
    set_cell_params(cb_cells, inner);
    symbol* cb = sym("cb", make_type(bt_int, {d_pointer, d_function}), cb_cells);
    symbol* a = sym("a", make_type(bt_long, {d_pointer}));
    EXPECT_EQ(prototype_text(sym("k", make_type(bt_int, {d_function}), deriv_list_new(1)), params({cb, a})),
              "int k(int (*cb)(int ), long *a)");

    // int (*sel(int i))[3]
    deriv_cell* sel_cells = deriv_list_new(2);
    // Only the function and array levels use a cell, the pointer between them does not. Cell 0
    // therefore belongs to the function and cell 1 to the array, which is where the 3 has to go.
    set_cell_dimension(sel_cells + 1, 3);
    symbol* i = sym("i", make_type(bt_int));
    EXPECT_EQ(prototype_text(sym("sel", make_type(bt_int, {d_function, d_pointer, d_array}), sel_cells), i),
              "int (*sel(int i))[3]");

    // Flags are joined to the level they qualify: interrupt goes with the function level, and far
    // in the next check with the pointer level, so it prints before the star.
    EXPECT_EQ(prototype_text(sym("isr", make_type(bt_void, {d_function | td_interrupt}), one), nullptr),
              "void interrupt isr(void)");
    EXPECT_EQ(prototype_text(sym("fp", make_type(bt_char, {d_function, d_pointer | dist_far}), one), nullptr),
              "char far *fp(void)");
    settings.type_names[4] = "INT";
    EXPECT_EQ(prototype_text(sym("f", make_type(bt_int, {d_function}), one), sym("i", make_type(bt_int))),
              "INT f(INT i)");
    settings.type_names[4] = nullptr;
    // const is set on two levels of p: on the base type it prints before void, on the pointer
    // after the star.
    EXPECT_EQ(prototype_text(sym("c", make_type(bt_uchar | tq_const, {d_function}), one),
                             sym("p", make_type(bt_void | tq_const, {d_pointer | tq_const}))),
              "const unsigned char c(const void *const p)");
}

TEST_F(Prototypes, OldStyleArgumentsArriveWidened) {
    // int f(va_alist) and the narrow types of an old-style definition; a
    // prototyped definition keeps its types.
    deriv_cell* none = deriv_list_new(1);
    // This cell has no parameter list, which marks f as old-style. Its char and short then print
    // as int, ushort as unsigned and float as double, while the pointer to float stays as it is.
    symbol* f = sym("f", make_type(bt_int, {d_function}), none);
    EXPECT_EQ(prototype_text(f, sym("va_alist", make_type(bt_int))), "int f(...)");
    EXPECT_EQ(prototype_text(f, params({sym("c", make_type(bt_char)), sym("s", make_type(bt_short)),
                                        sym("u", make_type(bt_ushort)), sym("x", make_type(bt_float)),
                                        sym("p", make_type(bt_float, {d_pointer}))})),
              "int f(int c, int s, unsigned u, double x, float *p)");
    deriv_cell* cells = deriv_list_new(1);
    param_list* list = param_list_new(1);
    list->entries[0].type = make_type(bt_char);
    // The attached list is what makes g prototyped, so its char isn't widened.
    set_cell_params(cells, list);
    symbol* g = sym("g", make_type(bt_int, {d_function}), cells);
    EXPECT_EQ(prototype_text(g, sym("c", make_type(bt_char))), "int g(char c)");
}

TEST_F(Prototypes, StructTypesPrintByTagOrTypedef) {
    strct* named = strct_new();
    // The tag symbol's kind decides the form: a struct tag prints after its keyword, a typedef
    // name stands alone.
    named->tag = sym("node", make_type(bt_struct), nullptr, kind_struct_tag);
    strct* anonymous = strct_new();
    anonymous->tag = sym("Pt", make_type(bt_struct), nullptr, kind_typedef);
    symbol* f = sym("mid", make_type(bt_struct, {d_function}), deriv_list_new(1));
    f->strct = anonymous;
    symbol* a = sym("a", make_type(bt_struct));
    a->strct = anonymous;
    symbol* b = sym("b", make_type(bt_union, {d_pointer}));
    // The tag was made as a struct; it is changed to agree with the union type of b before the
    // text is built.
    named->tag->type = make_type(bt_union);
    b->strct = named;
    EXPECT_EQ(prototype_text(f, params({a, b})), "Pt mid(Pt a, union node *b)");
}

TEST_F(Prototypes, MetricsEffort) {
    // With all counts zero the result must be a plain 0, although the formula would take the
    // logarithm of 0.
    EXPECT_EQ(metrics_effort(0, 0, 0, 0), 0.0);
    // no distinct operands but 9 occurrences: 4 distinct operands stand in
    EXPECT_DOUBLE_EQ(metrics_effort(2, 0, 3, 9), 2.0 * 9 * 12 * (std::log(6.0) / std::log(2.0)) / 8.0);
    // The arguments are distinct operators, distinct operands, operator occurrences and operand
    // occurrences. The total 7 + 11 gives 18, log2(3 + 5) gives 3, and the divisor is twice the 5
    // distinct operands, so the effort is 1782 / 10 = 178.2.
    EXPECT_DOUBLE_EQ(metrics_effort(3, 5, 7, 11), 3.0 * 11 * 18 * 3.0 / 10.0);
}

}  // namespace
