/* Defines functions whose prototypes are awkward to write out: variadic, old-style, with callback
   parameters, or returning pointers to arrays. */
static char *name(int n, ...) { return 0; }
/* b is missing from the old-style declarations, so it defaults to int. */
int f(a, b) char *a; { return 1; }
void g() { }
void *h(void) { return 0; }
int k(int (*cb)(int), long a[4]) { return 0; }
int (*sel(int i))[3] { return 0; }
typedef struct { int x; } Pt;
Pt mid(Pt a, struct node *b) { return a; }
void interrupt isr(void) { }
char far *fp(void) { return 0; }
const unsigned char cu(const void *const p, unsigned long ul, double d[]) { return 0; }
