/* Nests structs by value in themselves directly, through an array, through each other and through
   a second definition, then follows the nesting in initializers and sizeof. */
struct S { struct S s; } a = { 0 };
typedef struct T T; struct T { T t[2]; int i; } b = { 0, 1 };
struct A; struct B { struct A a; } c = { 0 }; struct A { struct B b; } d = { 0 };
struct R { int i; }; struct R { struct R r; } e = { 1 };
int n = sizeof(struct S) + sizeof(T) + sizeof d.b.a.b.a.b;
int g(void) { struct S l = { 0 }; struct A m = { { { 0 } } }; return sizeof l.s.s.s.s + sizeof m.b.a.b.a.b; }
