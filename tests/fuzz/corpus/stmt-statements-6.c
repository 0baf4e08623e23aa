/* Jumps into, out of and within blocks, and gives labels the names of variables. */
int gx;
int f(void) { goto out; }
int g(void) { out: return 0; }
/* Labels have a name space of their own, so the variable v is no target for goto v. */
int h(void) { int v; goto v; return v; }
int i(void) { goto gx; gx: return 1; }
/* A label is visible in the whole function, so this goto can enter the block. */
int j(void) { { inner: ; } goto inner; }
int k(void) { goto fwd; { fwd: ; } return 1; }
int l(void) { a: a: return 0; }
int m(void) { int lv; lv: return lv; }
int n(void) { x + 1; return 0; }
int o(void) { goto done; { done: goto again; } again: return gx; }
