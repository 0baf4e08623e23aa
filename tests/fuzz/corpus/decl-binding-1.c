/* Redeclares names with differing linkage, type or kind, beside repeats that agree. */
extern int x; int x;
extern int y; static int y;
static int z; int z;
extern long w; int w;
int v; long v;
typedef int T; typedef int T; typedef char T;
int s; struct s { int a; } s;
