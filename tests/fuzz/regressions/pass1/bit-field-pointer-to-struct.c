/* Reads through a pointer and a struct that are both declared with bit-field widths. */
struct t { int a; } g;
struct s { struct t *p : 3; struct t y : 3; enum e { A } e : 2; } v = { &g, { 1 }, A };
int f(void) { return v.p->a + v.y.a; }
