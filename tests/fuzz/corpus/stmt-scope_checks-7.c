/* Leaves a static, a parameter, a local and a label without any use. */
static int s;
int f(int x) { int a; lab: return 0; }
