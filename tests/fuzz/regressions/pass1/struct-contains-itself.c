/* Nests a struct by value in itself, and A and B in each other. */
struct S { struct S s; } a = { 0 };
struct A; struct B { struct A a; } c = { 0 }; struct A { struct B b; } d = { { { 0 } } };
