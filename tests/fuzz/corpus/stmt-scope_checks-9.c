/* Combines a goto to an absent label with unused names and a statement after return. */
static int s;
static void h(void) { int a; goto nowhere; }
int f(int x) { return 0; x = 1; }
