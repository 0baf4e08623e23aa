/* Pairs return types with differing return expressions: local addresses, static buffers, structs,
   missing values and large constants. */
struct s { int i; } sv;
char *a(void) { char buf[10]; return buf; }
/* The static buffer outlives the call, so its address stays valid after the return. */
char *b(void) { static char buf[10]; return buf; }
char *c(void) { char buf[10]; return (char *)buf; }
int *d(void) { int i = 1; return &i; }
void e(void) { return 1; }
struct s f(void) { return sv; }
int g(int x) { if (x) return; return 1; }
int h(int x) { if (x) return 1; return; if (x) return 2; return; }
const int k(void) { return 1; }
int *m(void) { return 5; }
long n(void) { return 70000L; }
char p(void) { return 300; }
