/* Combines typedef T with other specifiers; in f, short makes T a local variable's name. */
typedef int T;
T x;
unsigned T y;
int f(void) { short T; }
typedef T U;
U u;
T int v;
typedef unsigned T;
