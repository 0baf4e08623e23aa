// Declarations read by a whole checking run, seen in the symbol table the
// run leaves behind: member offsets and bit fields, struct sizes and member
// arrays, invented tag names, enumerator values, parameter lists and the
// merging of redeclarations.  Each test runs pass1 in a forked child, since
// a run resets the tables that other tests share.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/process_exit.h"
#include "pass1/decl/symbols.h"
#include "pass1/driver/run_sequence.h"

using namespace pass1;

namespace {

// Runs the compiler pass on small C texts and inspects the symbols and struct bodies left in
// memory. Each test calls in_child, whose child process runs check_text and then looks names up
// with find_symbol, member and body. The lookups must come after check_text in the same child,
// since the tables they read are filled by that run. A failed DECL_CHECK prints its condition and
// ends the child with 1, which the parent sees as a wrong exit code. The do/while makes the macro
// one statement, so it can stand unbraced between if and else.
#define DECL_CHECK(cond)                                                   \
    do {                                                                   \
        if (!(cond)) {                                                     \
            std::fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #cond); \
            std::exit(1);                                                  \
        }                                                                  \
    } while (0)

// pass1 ~conf~ 4 t.c on `text`, in a scratch directory, output dropped.
int check_text(const std::string& text) {
    // mkdtemp writes the generated name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char dir[] = "/tmp/nerak-decl-XXXXXX";
    DECL_CHECK(mkdtemp(dir) != nullptr);
    // The source is named by the relative path "t.c", so the run must start inside the scratch
    // directory.
    DECL_CHECK(chdir(dir) == 0);
    int fd = open("t.c", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    DECL_CHECK(fd >= 0 && write(fd, text.data(), text.size()) == ssize_t(text.size()));
    close(fd);
    int null = open("/dev/null", O_WRONLY);
    // Copies of both descriptors are kept so that stderr works again after the run; a later
    // DECL_CHECK writes its message there.
    int saved_out = dup(1), saved_err = dup(2);
    dup2(null, 1);
    dup2(null, 2);
    std::vector<std::string> args = {"pass1", "~conf~", "4", "t.c"};
    std::vector<char*> argv;
    // argv points into the strings of `args`, so `args` must not change after this loop.
    for (std::string& a : args) argv.push_back(a.data());
    // The closing null is not part of argc, which is taken from args.size().
    argv.push_back(nullptr);
    // exit_code_of gives the run's exit code back as a value, so the child goes on to its checks.
    int code = exit_code_of([&] { return pass1_main(int(args.size()), argv.data()); });
    dup2(saved_out, 1);
    dup2(saved_err, 2);
    close(null);
    unlink("t.c");
    // The order matters: rmdir removes just an empty directory, so t.c is unlinked first, and the
    // absolute path in `dir` still works from "/".
    DECL_CHECK(chdir("/") == 0);
    rmdir(dir);
    return code;
}

// The member of this name owned by the body tagged `tag`.
const symbol* member(const char* name, const char* tag) {
    // Records of one member name are chained through side_next, and the link is followed just
    // while sf_more_members is set on the current record. The owner's tag then picks the body.
    for (const symbol* s = find_symbol(name, ns_member); s;
         s = (s->flags & sf_more_members) ? s->side_next : nullptr)
        if (s->owner && s->owner->tag && std::strcmp(s->owner->tag->name, tag) == 0) return s;
    return nullptr;
}

// Null for an unknown tag as well as for a tag without a body, so callers test the result before
// they read it.
const strct* body(const char* tag) {
    const symbol* t = find_symbol(tag, ns_tag);
    return t ? t->strct : nullptr;
}

// The member array as names, "|" for a gap marker.
std::string member_names(const strct* st) {
    std::string names;
    // The array ends with a null entry, and a body without an array gives "". Gap markers are
    // recognised by address, so two fields a and b with unused bits between them give "a,|,b".
    for (symbol* const* m = st->members; m && *m; m++) {
        if (!names.empty()) names += ",";
        names += *m == gap_marker ? "|" : (*m)->name;
    }
    return names;
}

// Unused `places` are zero-filled, and their null name ends the loop over them; a case with four
// members fills the array.
struct layout_case {
    const char* text;
    const char* tag;
    int size;
    const char* members;  // member array
    struct place {
        const char* name;
        int offset;
        int bit;  // -1: not a bit field
    } places[4];
};

// The sizes follow from 2-byte int, 4-byte long and pointers, and no alignment. In the first case
// 10 + 10 bits do not fit a 16-bit unit, so b opens a new one at offset 2, c follows at 4 and the
// size is 6. In the case with a double, the members take 1 + 4 + 6 + 8 = 19 bytes.
const layout_case layouts[] = {
    {"struct s { int a:10; int b:10; int c; };", "s", 6, "a,|,b,|,c",
     {{"a", 0, 0}, {"b", 2, 0}, {"c", 4, -1}}},
    {"struct s { int a:3; char c; };", "s", 2, "a,|,c", {{"a", 0, 0}, {"c", 1, -1}}},
    {"struct s { char a:4; char b:5; };", "s", 2, "a,|,b", {{"a", 0, 0}, {"b", 1, 0}}},
    {"struct s { int a:4; int b:4; int :0; int c; };", "s", 3, "a,b,c",
     {{"a", 0, 0}, {"b", 0, 4}, {"c", 1, -1}}},  // a closed unit takes its used bytes
    {"struct s { char c; long l; int i[3]; double d; };", "s", 19, "c,l,i,d",
     {{"c", 0, -1}, {"l", 1, -1}, {"i", 5, -1}, {"d", 11, -1}}},
    {"union u { int i; char c[3]; long l; };", "u", 4, "i,c,l",
     {{"i", 0, -1}, {"c", 0, -1}, {"l", 0, -1}}},
    {"struct in { char x[3]; }; struct s { struct in a; struct in *p; };", "s", 7, "a,p",
     {{"a", 0, -1}, {"p", 3, -1}}},
};

// The checks run in a child; any failed DECL_CHECK exits with 1.
void in_child(const std::function<void()>& checks) {
    // The body ends in std::exit(0) whatever gtest has recorded, so a failed EXPECT_ inside
    // `checks` would go unnoticed; use DECL_CHECK there. The empty pattern accepts any stderr
    // output.
    EXPECT_EXIT(
        {
            checks();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace

TEST(Declarations, MembersArePackedAndBitFieldsShareUnits) {
    for (const layout_case& c : layouts) {
        // A child for each layout keeps a failing case from stopping the ones after it.
        in_child([&] {
                // The DECL_CHECK message shows the same condition for every layout, so this line
                // tells which one failed.
                std::fprintf(stderr, "case: %s\n", c.text);
                check_text(c.text);
                const strct* st = body(c.tag);
                DECL_CHECK(st && st->size == c.size);
                DECL_CHECK(member_names(st) == c.members);
                for (const auto& p : c.places) {
                    if (!p.name) break;
                    const symbol* m = member(p.name, c.tag);
                    DECL_CHECK(m && m->kind == kind_member && m->value == p.offset);
                    // For a plain member the flag must be clear; for a bit field it must be set
                    // before bit_field.position is compared.
                    if (p.bit < 0) DECL_CHECK(!(m->flags & sf_bit_field));
                    else DECL_CHECK((m->flags & sf_bit_field) && m->bit_field.position == p.bit);
                }
            });
    }
}

TEST(Declarations, OneMemberNameInTwoBodiesHasARecordForEach) {
    in_child([&] {
            check_text("struct s { int a; char b; }; union u { long b; int a; };");
            const symbol* first = find_symbol("a", ns_member);
            // The first record found must announce the second; which of the two bodies it belongs
            // to is left open.
            DECL_CHECK(first && (first->flags & sf_more_members));
            DECL_CHECK(member("a", "s") && member("a", "s")->value == 0);
            // b follows a 2-byte int in s, while the b of u is told apart by its type, long.
            DECL_CHECK(member("b", "s") && member("b", "s")->value == 2);
            DECL_CHECK(member("a", "u") && member("a", "u") != member("a", "s"));
            DECL_CHECK(type_word(member("b", "u")->type) == bt_long);
        });
}

TEST(Declarations, AnonymousBodiesAreNamedByModuleAndCounter) {
    in_child([&] {
            check_text("struct { int a; } x; union { int b; } y; enum { E } z;\n"
                       "typedef struct { int i; } T; typedef T U;");
            // One counter runs through all three kinds: the struct gets 1, the union 2 and the
            // enum 3, with the letter S, U or E showing the kind.
            const symbol* s = find_symbol("%anonS4_1", ns_tag);
            DECL_CHECK(s && s->kind == kind_struct_tag && type_word(s->type) == bt_struct);
            const symbol* u = find_symbol("%anonU4_2", ns_tag);
            DECL_CHECK(u && u->kind == kind_struct_tag && type_word(u->type) == bt_union);
            const symbol* e = find_symbol("%anonE4_3", ns_tag);
            DECL_CHECK(e && e->kind == kind_enum_tag && type_word(e->type) == bt_enum);
            // The typedef of an anonymous body names it; a second typedef does not.
            const symbol* t = find_symbol("T", ns_ordinary);
            // The body's tag is the typedef symbol itself, from the ordinary namespace. U is
            // declared later and must not replace it.
            DECL_CHECK(t && t->kind == kind_typedef && t->strct && t->strct->tag == t);
        });
}

TEST(Declarations, EnumeratorsAreNumberedFromTheRunningValue) {
    in_child([&] {
            check_text("enum e { A, B = 5, C, D = -1, F };");
            // A starts at 0, C follows B = 5 with 6, and F follows D = -1 with 0.
            const int expected[] = {0, 5, 6, -1, 0};
            const char* names[] = {"A", "B", "C", "D", "F"};
            const strct* st = body("e");
            // member_count is 7 for five enumerators, so it cannot serve as the number of names;
            // the loop below uses 5.
            DECL_CHECK(st && st->member_count == 7);
            for (int i = 0; i < 5; i++) {
                const symbol* s = find_symbol(names[i], ns_ordinary);
                DECL_CHECK(s && s->kind == kind_enum_const && s->value == expected[i]);
                DECL_CHECK(s->strct == st && s->owner == st && st->members[i] == s);
            }
        });
}

TEST(Declarations, DeclaratorsBuildChainsCellsAndParameterLists) {
    in_child([&] {
            check_text("char *p[3]; int (*q)[3]; int f(); int g(void); int h(void *v, ...);\n"
                       "void k(int a[10], char (*fn)(int));\n"
                       "char far * near fp; void interrupt far isr(void);\n");
            const symbol* p = find_symbol("p", ns_ordinary);
            // The bytes after the base type read outward from the name: p is an array of pointers,
            // q a pointer to an array. Pointers take no derivation cell, so the dimension 3 is in
            // deriv[0] for both.
            DECL_CHECK(p && p->type.bytes[0] == bt_char && p->type.bytes[1] == d_array &&
                       p->type.bytes[2] == d_pointer && p->deriv[0].value == 3);
            const symbol* q = find_symbol("q", ns_ordinary);
            DECL_CHECK(q && q->type.bytes[1] == d_pointer && q->type.bytes[2] == d_array &&
                       q->deriv[0].value == 3);
            // f() has no parameter list at all, whereas g(void) has one with count 0; this is how
            // "no prototype" and "no parameters" are told apart.
            DECL_CHECK(cell_params(find_symbol("f", ns_ordinary)->deriv) == nullptr);
            const param_list* g = cell_params(find_symbol("g", ns_ordinary)->deriv);
            DECL_CHECK(g && g->count == 0);
            const param_list* h = cell_params(find_symbol("h", ns_ordinary)->deriv);
            // The count of 2 is v plus the variadic marker, whose entry has type int.
            DECL_CHECK(h && h->count == 2 && param_list_variadic(h));
            DECL_CHECK(std::strcmp(h->entries[0].name, "v") == 0);
            DECL_CHECK(type_word(h->entries[1].type) == bt_int);
            const param_list* k = cell_params(find_symbol("k", ns_ordinary)->deriv);
            DECL_CHECK(k && k->count == 2);
            DECL_CHECK(type_word(k->entries[0].type) == (bt_int | tw_pointer));  // array to pointer
            DECL_CHECK(k->entries[1].type.bytes[1] == d_pointer &&
                       k->entries[1].type.bytes[2] == d_function);
            const symbol* fp = find_symbol("fp", ns_ordinary);
            // The distance is kept in the pointer's own byte, and it is the far before the star
            // that shows there, not the near after it.
            DECL_CHECK(fp && fp->type.bytes[1] == (d_pointer | dist_far));
            const symbol* isr = find_symbol("isr", ns_ordinary);
            // Distance and interrupt are both flags in the function's byte, so an exact comparison
            // also shows that no other flag is set.
            DECL_CHECK(isr && isr->type.bytes[1] == (d_function | dist_far | td_interrupt));
            // The parameter names left the table with their declarations.
            DECL_CHECK(!find_symbol("v", ns_ordinary) && !find_symbol("a", ns_ordinary));
        });
}

TEST(Declarations, RedeclarationsCompleteDimensionsAndKeepPrototypes) {
    in_child([&] {
            check_text("extern char a[]; char a[10];\nint f(int); int f();\n"
                       "extern int x; int x;\nstatic int s; extern int s;\n");
            const symbol* a = find_symbol("a", ns_ordinary);
            // The second declaration fills in the open dimension and turns the extern symbol into
            // a definition.
            DECL_CHECK(a && a->kind == kind_external && a->deriv[0].value == 10);
            const param_list* f = cell_params(find_symbol("f", ns_ordinary)->deriv);
            // The later f() has no list of its own and must not wipe out the one from f(int).
            DECL_CHECK(f && f->count == 1);
            DECL_CHECK(find_symbol("x", ns_ordinary)->kind == kind_external);
            // An extern after a static declaration leaves the symbol static, while x above changes
            // from extern to external.
            DECL_CHECK(find_symbol("s", ns_ordinary)->kind == kind_static);
        });
}
