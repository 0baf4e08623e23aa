#pragma argsused
int f(int x) { return 0; }
int g(int y) { return 0; }
static int s;
static int t2 = 1;
static void h(void) { }
static int used;
int k(void) { return used; }
