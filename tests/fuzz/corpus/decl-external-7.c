/* Externally visible definitions beside a static one; e is declared extern before its definition. */
int f(void) { }
int i = 1;
static int s;
extern int e;
int e;
