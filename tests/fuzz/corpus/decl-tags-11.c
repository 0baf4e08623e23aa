/* Places a struct S member by value inside struct S itself, then reads and returns the nested
   members. */
struct D { struct E { int x; } d; };
struct S { struct S s; struct D d; };
int f(struct D v, struct S *p) { return v.d.x + p->d.d.x; }
struct S g(struct S s) { return s.s; }
