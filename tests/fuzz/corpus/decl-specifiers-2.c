/* Storage classes combined with each other and on parameters, then const and pointer struct
   members. */
extern register int r;
static extern int x;
int g(static int b);
int h(register int c);
struct s { const int c; };
struct t { const char *name; const int *p, v[2]; int *const q; };
