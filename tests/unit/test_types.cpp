// Type operations: moving derivations in and out, sizes, and equality in its
// three modes, with the derivation-list cells of arrays and prototypes.
#include <vector>

#include "tests/unit/decl_test_support.h"
#include "as_process.h"

namespace {

// Checks the operations on type descriptors: adding and removing derivations, computing sizes and
// comparing types. Byte 0 of a descriptor holds the base type with its qualifiers, byte 1 the
// outermost derivation, and the following bytes lead inward. Array dimensions and prototypes do
// not fit there, so they sit in a separate list of cells, one for each array or function in the
// same outermost-first order; pointers have none. A typed_view joins descriptor, cells and struct
// body for type_size and types_equal. The last argument of types_equal is a mode that decides
// which const and distance differences are overlooked.
class Types : public DeclTest {};

// A view over a type and its derivation list (no strct).
typed_view view(const type_desc& t, deriv_cell* cells = nullptr, const strct* st = nullptr) {
    // The view keeps the address of t, so a temporary such as view(make_type(bt_char)) is usable
    // only within the expression that creates it.
    return {cells, &t, st};
}

// Values go in outermost first. A function's cell gets 0 as a placeholder, which set_cell_params
// can replace later.
deriv_cell* cells_of(const std::vector<int32_t>& values) {
    deriv_cell* c = deriv_list_new(int(values.size()));
    int i = 0;
    for (int32_t v : values) c[i++].value = v;
    return c;
}

// A null p stands for a function declared without a prototype, which is different from a list of
// zero parameters, (void).
deriv_cell* prototype_cell(param_list* p) {
    deriv_cell* c = deriv_list_new(1);
    set_cell_params(c, p);
    return c;
}

TEST_F(Types, DeclaratorShapes) {
    // char *p[3]: p is an array of pointers; (*p)[3] a pointer to an array.
    type_desc array_of_pointers = make_type(bt_char);
    // add_derivation inserts at byte 1 and pushes the earlier ones inward, so derivations are
    // added from the innermost out: first the pointer, then the array that contains pointers.
    add_derivation(array_of_pointers, d_pointer);
    add_derivation(array_of_pointers, d_array);
    EXPECT_EQ(type_word(array_of_pointers), tw_array | bt_char);
    EXPECT_EQ(array_of_pointers.bytes[2], d_pointer);
    EXPECT_EQ(derivation_count(array_of_pointers), 2);

    type_desc pointer_to_array = make_type(bt_char);
    add_derivation(pointer_to_array, d_array);
    add_derivation(pointer_to_array, d_pointer);
    EXPECT_EQ(type_word(pointer_to_array), tw_pointer | bt_char);
    EXPECT_EQ(pointer_to_array.bytes[2], d_array);

    outermost_removed(array_of_pointers);  // the element: char *
    EXPECT_EQ(type_word(array_of_pointers), tw_pointer | bt_char);
    EXPECT_EQ(array_of_pointers.bytes[2], 0);
    EXPECT_EQ(reported(), "");
}

TEST_F(Types, OutermostRemovedClearsTheLastByte) {
    // All eleven derivation bytes are in use, and the distinct last value shows the shift: it
    // moves from byte 11 to byte 10. Byte 11 must then be zeroed, or the chain would still count
    // eleven.
    type_desc t = make_type(bt_int, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2});
    outermost_removed(t);
    EXPECT_EQ(t.bytes[10], 2);
    EXPECT_EQ(t.bytes[11], 0);
    EXPECT_EQ(derivation_count(t), 10);
}

// Passing 0 instead of a derivation means taking the address. The new pointer must reach the
// object where it lies, so it inherits the object's distance.
TEST_F(Types, AddressOfTakesTheObjectsDistance) {
    // byte 0: a pointer with the distance of the old outer byte ...
    type_desc far_array = make_type(bt_int, {d_array | dist_far});
    add_derivation(far_array, 0);
    EXPECT_EQ(far_array.bytes[1], d_pointer | dist_far);
    // ... or of the base byte when that byte has none.
    type_desc huge_int = make_type(bt_int | dist_huge);
    add_derivation(huge_int, 0);
    EXPECT_EQ(huge_int.bytes[1], d_pointer | dist_huge);
    type_desc plain = make_type(bt_int);
    add_derivation(plain, 0);
    // With no distance in either place none is made up; the pointer byte stays bare.
    EXPECT_EQ(plain.bytes[1], d_pointer);
}

TEST_F(Types, TooComplicatedOncePerDerivationBeyondTheTenth) {
    type_desc t = make_type(bt_int);
    // Ten is the limit for silence, although the descriptor has room for eleven derivations. An
    // addition beyond it is reported but still carried out.
    for (int i = 0; i < 10; i++) add_derivation(t, d_pointer);
    EXPECT_EQ(reported(), "");
    add_derivation(t, d_array);  // the eleventh fills the descriptor
    EXPECT_EQ(t.bytes[1], d_array);
    EXPECT_EQ(t.bytes[11], d_pointer);
    // The descriptor is full, so the innermost derivation falls off the end while the new one
    // still becomes the outermost.
    add_derivation(t, d_function);  // the old byte 11 is lost
    EXPECT_EQ(t.bytes[1], d_function);
    EXPECT_EQ(reported(),
              "Error t.c(7): type is too complicated\r\n"
              "Error t.c(7): type is too complicated\r\n");
    EXPECT_EQ(diag.error_count, 2);
}

TEST_F(Types, Sizes) {
    struct case_row {
        type_desc type;
        std::vector<int32_t> cells;
        int32_t size;
    };
    // An array multiplies its dimension by the size of its element, and a pointer ends the walk at
    // 4 bytes. Thus {array, pointer} with 3 gives 3 * 4 = 12, while {pointer, array} gives 4 and
    // its dimension plays no part. A function counts as 0, which makes an array of two functions 2
    // * 0 = 0.
    const case_row rows[] = {
        {make_type(bt_void), {}, 1},
        {make_type(bt_char), {}, 1},
        {make_type(bt_uchar | tq_const), {}, 1},
        {make_type(bt_int), {}, 2},
        {make_type(bt_ushort), {}, 2},
        {make_type(bt_enum), {}, 2},
        {make_type(bt_ulong), {}, 4},
        {make_type(bt_float), {}, 4},
        {make_type(bt_double), {}, 8},
        {make_type(bt_long_double), {}, 10},
        {make_type(bt_char, {d_pointer}), {}, 4},
        {make_type(bt_double, {d_pointer | dist_near}), {}, 4},
        {make_type(bt_int, {d_function}), {0}, 0},
        {make_type(bt_long, {d_array}), {3}, 12},
        {make_type(bt_long, {d_array}), {0}, 0},
        {make_type(bt_char, {d_array, d_array}), {4, 5}, 20},
        {make_type(bt_char, {d_array, d_pointer}), {3}, 12},          // char *p[3]
        {make_type(bt_char, {d_pointer, d_array}), {3}, 4},           // char (*p)[3]
        {make_type(bt_int, {d_array, d_function, d_pointer}), {2, 0}, 0},
    };
    for (const case_row& r : rows) {
        // Rows without cells pass a null list, so type_size must not touch the list for scalars
        // and plain pointers.
        deriv_cell* cells = r.cells.size() ? cells_of(r.cells) : nullptr;
        EXPECT_EQ(type_size(view(r.type, cells)), r.size) << "type 0x" << std::hex << type_low32(r.type);
    }
}

TEST_F(Types, StructSizesAndEvenRounding) {
    strct body{};
    body.size = 5;
    type_desc s = make_type(bt_struct);
    EXPECT_EQ(type_size(view(s, nullptr, &body)), 5);
    EXPECT_EQ(type_size_even(view(s, nullptr, &body)), 6);
    type_desc arr = make_type(bt_union, {d_array});
    // Array elements are not rounded: 3 * 5 = 15, not 3 * 6 = 18. Only type_size_even rounds, and
    // only the final size.
    EXPECT_EQ(type_size(view(arr, cells_of({3}), &body)), 15);
    EXPECT_EQ(type_size_even(view(make_type(bt_char))), 2);
    EXPECT_EQ(type_size_even(view(make_type(bt_long))), 4);
}

TEST_F(Types, SizeOfNoValidTypeIsAnInternalError) {
    type_desc t = make_type(bt_invalid | tq_const);
    // The internal error ends the process, so the call runs in a child process and the test checks
    // its exit status.
    EXPECT_EXIT(as_process([&] { type_size(view(t)); }), ::testing::ExitedWithCode(166), "");
}

// Mode 0 is exact. Mode 1 overlooks const on the base type, mode 2 const on the pointer itself,
// and mode 82 both const on the base type and the pointer's distance.
TEST_F(Types, ConstAndDistanceByMode) {
    // far pointers to const char and to char
    type_desc to_const = make_type(bt_char | tq_const, {d_pointer | dist_far});
    type_desc to_plain = make_type(bt_char, {d_pointer | dist_far});
    EXPECT_FALSE(types_equal(view(to_const), view(to_plain), 0));
    EXPECT_TRUE(types_equal(view(to_const), view(to_plain), 1));
    EXPECT_TRUE(types_equal(view(to_const), view(to_plain), 82));
    // a const pointer object
    type_desc const_ptr = make_type(bt_char, {d_pointer | tq_const | dist_far});
    EXPECT_FALSE(types_equal(view(const_ptr), view(to_plain), 0));
    EXPECT_TRUE(types_equal(view(const_ptr), view(to_plain), 2));
    // near and far pointers to the same type
    type_desc near_ptr = make_type(bt_int, {d_pointer | dist_near});
    type_desc far_ptr = make_type(bt_int, {d_pointer | dist_far});
    EXPECT_FALSE(types_equal(view(near_ptr), view(far_ptr), 0));
    // Mode 1 relaxes const only; a near and a far pointer still differ in it.
    EXPECT_FALSE(types_equal(view(near_ptr), view(far_ptr), 1));
    EXPECT_TRUE(types_equal(view(near_ptr), view(far_ptr), 82));
    // volatile is never ignored
    type_desc to_volatile = make_type(bt_int | tq_volatile, {d_pointer});
    EXPECT_FALSE(types_equal(view(to_volatile), view(make_type(bt_int, {d_pointer})), 82));
}

TEST_F(Types, DifferentBasesDifferInEveryMode) {
    const uint8_t bases[] = {bt_int, bt_unsigned, bt_char, bt_uchar, bt_short, bt_ushort,
                             bt_long, bt_ulong, bt_float, bt_double, bt_void, bt_enum,
                             bt_long_double};
    for (uint8_t a : bases)
        for (uint8_t b : bases) {
            // Both orders of a pair are tried, because types_equal need not give the same answer
            // with its arguments swapped, as the prototype test shows.
            if (a == b) continue;
            type_desc pa = make_type(a, {d_pointer}), pb = make_type(b, {d_pointer});
            for (int mode : {0, 1, 82})
                EXPECT_FALSE(types_equal(view(pa), view(pb), mode))
                    << int(a) << " vs " << int(b) << " mode " << mode;
        }
}

TEST_F(Types, Mode82IgnoresTheInnerBytesTwoAndThree) {
    // The two types differ only in the distance of the inner pointer, which is byte 2 of the
    // descriptor.
    type_desc a = make_type(bt_int, {d_pointer, d_pointer | dist_far});
    type_desc b = make_type(bt_int, {d_pointer, d_pointer | dist_near});
    EXPECT_FALSE(types_equal(view(a), view(b), 1));
    EXPECT_TRUE(types_equal(view(a), view(b), 82));
}

TEST_F(Types, DerivationChainsOfDifferentLengthDiffer) {
    // Six derivations against seven: the descriptors first differ at byte 7, so comparing only the
    // leading bytes would call them equal. The relaxed modes must not skip that far byte either.
    type_desc deep = make_type(bt_int, {1, 1, 1, 1, 1, 1});
    type_desc deeper = make_type(bt_int, {1, 1, 1, 1, 1, 1, 1});
    for (int mode : {0, 1, 82}) {
        EXPECT_FALSE(types_equal(view(deep), view(deeper), mode)) << mode;
        EXPECT_FALSE(types_equal(view(deeper), view(deep), mode)) << mode;  // int ****** vs int *****
        EXPECT_TRUE(types_equal(view(deeper), view(deeper), mode)) << mode;
    }
    type_desc other = make_type(bt_int, {1, 1, 1, 1, 1, 2});
    EXPECT_FALSE(types_equal(view(deep), view(other), 0));
}

TEST_F(Types, TaggedTypesCompareTheirBodies) {
    // Both bodies are empty and alike, yet count as different: tagged types are equal only if they
    // point to the same strct, whatever its contents.
    strct one{}, two{};
    type_desc s = make_type(bt_struct, {d_pointer});
    EXPECT_TRUE(types_equal(view(s, nullptr, &one), view(s, nullptr, &one), 0));
    EXPECT_FALSE(types_equal(view(s, nullptr, &one), view(s, nullptr, &two), 1));
    type_desc e = make_type(bt_enum);
    EXPECT_FALSE(types_equal(view(e, nullptr, &one), view(e, nullptr, &two), 82));
    type_desc i = make_type(bt_int);  // not tagged: strct not looked at
    EXPECT_TRUE(types_equal(view(i, nullptr, &one), view(i, nullptr, &two), 0));
}

TEST_F(Types, ArrayDimensionsMustAgree) {
    type_desc t = make_type(bt_long, {d_array, d_array});
    EXPECT_TRUE(types_equal(view(t, cells_of({2, 3})), view(t, cells_of({2, 3})), 0));
    EXPECT_FALSE(types_equal(view(t, cells_of({2, 3})), view(t, cells_of({2, 4})), 1));
    // an array without its list counts as dimension 0
    EXPECT_TRUE(types_equal(view(t, cells_of({0, 0})), view(t), 0));
}

TEST_F(Types, PrototypeAgainstNoPrototype) {
    // int f() against int f(void): equal only when the unprototyped one is first.
    type_desc f = make_type(bt_int, {d_function});
    deriv_cell* no_prototype = prototype_cell(nullptr);
    deriv_cell* void_list = prototype_cell(param_list_new(0));
    EXPECT_EQ(cell_params(no_prototype), nullptr);
    ASSERT_NE(cell_params(void_list), nullptr);
    EXPECT_EQ(cell_params(void_list)->count, 0);
    EXPECT_TRUE(types_equal(view(f, no_prototype), view(f, void_list), 0));
    // The order of arguments matters here, so callers must pass the type that may lack a prototype
    // first.
    EXPECT_FALSE(types_equal(view(f, void_list), view(f, no_prototype), 0));
}

TEST_F(Types, ParameterListsCompareEntriesExactly) {
    // Fills in only the types; the other fields of the entries stay as param_list_new left them.
    auto list = [](std::initializer_list<type_desc> types) {
        param_list* p = param_list_new(int(types.size()));
        int i = 0;
        for (const type_desc& t : types) p->entries[i++].type = t;
        return p;
    };
    type_desc f = make_type(bt_int, {d_function});
    type_desc to_char = make_type(bt_char, {d_pointer});
    type_desc to_const_char = make_type(bt_char | tq_const, {d_pointer});
    deriv_cell* a = prototype_cell(list({make_type(bt_int), to_char}));
    deriv_cell* b = prototype_cell(list({make_type(bt_int), to_char}));
    deriv_cell* c = prototype_cell(list({make_type(bt_int), to_const_char}));
    deriv_cell* d = prototype_cell(list({make_type(bt_int)}));
    EXPECT_TRUE(types_equal(view(f, a), view(f, b), 0));
    // The outer mode does not carry over to parameters: mode 1 would overlook this const at the
    // top level, but inside a list it still makes the types differ.
    EXPECT_FALSE(types_equal(view(f, a), view(f, c), 1));  // entries in mode 0
    EXPECT_FALSE(types_equal(view(f, a), view(f, d), 82));  // counts differ
    // params_equal accepts a null list on either side. The one-sided rule for missing prototypes
    // therefore belongs to types_equal, not to this function.
    EXPECT_TRUE(params_equal(nullptr, cell_params(a)));
    EXPECT_TRUE(params_equal(cell_params(a), nullptr));
}

TEST_F(Types, CellsFollowTheChainOrder) {
    // int (*a[2])(char): array, pointer, function; cells: [2], prototype.
    param_list* p = param_list_new(1);
    p->entries[0].type = make_type(bt_char);
    type_desc t = make_type(bt_int, {d_array, d_pointer, d_function});
    // Two cells serve three derivations, since the pointer has none: x[0] is the dimension and
    // x[1] belongs to the function. Counting a cell for the pointer would look for the prototype
    // past the end of the list.
    deriv_cell* x = cells_of({2, 0});
    set_cell_params(&x[1], p);
    param_list* q = param_list_new(1);
    q->entries[0].type = make_type(bt_long);
    deriv_cell* y = cells_of({2, 0});
    set_cell_params(&y[1], q);
    EXPECT_TRUE(types_equal(view(t, x), view(t, x), 0));
    EXPECT_FALSE(types_equal(view(t, x), view(t, y), 0));
    // 2 * 4 = 8: the size stops at the pointer, so the function's cell is not used as a number.
    EXPECT_EQ(type_size(view(t, x)), 8);
}

TEST_F(Types, VariadicListsEndInTheEllipsisEntry) {
    param_list* p = param_list_new(2);
    p->entries[1].name = "...";
    EXPECT_TRUE(param_list_variadic(p));
    p->entries[1].name = "n";
    EXPECT_FALSE(param_list_variadic(p));
    // An empty list has no last entry to look at, so the count must be tested before the name.
    EXPECT_FALSE(param_list_variadic(param_list_new(0)));
}

TEST_F(Types, ManyParameterListsKeepTheirHandles) {
    // More lists than one page of the handle table holds.
    std::vector<param_list*> lists;
    std::vector<deriv_cell*> cells;
    for (int i = 0; i < 2500; i++) {
        lists.push_back(param_list_new(i % 3));
        cells.push_back(prototype_cell(lists.back()));
    }
    // Runs after all the lists exist, so a handle that broke when the table grew would show up. A
    // cell's value is a handle, not a pointer, and has to be resolved through cell_params.
    for (int i = 0; i < 2500; i++) ASSERT_EQ(cell_params(cells[i]), lists[i]) << i;
    // A handle that was never given out must yield null instead of an index beyond the table.
    deriv_cell stray{999999};
    EXPECT_EQ(cell_params(&stray), nullptr);
}

}  // namespace
