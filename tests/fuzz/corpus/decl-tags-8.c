/* Defines each tag again inside its own body, so the inner definition finishes while the outer one
   is still open. */
struct D { struct D { int x; } d; } v = { 0 };
union U { union U { int x; } u; } w = { 1 };
struct E { int e; struct E { struct E *p; int x; } in; } q = { 1, { &q, 2 } };
int n1 = sizeof(struct D), n2 = sizeof v.d;
int f(void) { return v.d.x + w.u.x + q.in.x + q.in.p->e; }
