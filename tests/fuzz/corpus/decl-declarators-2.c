/* Parameter lists mix typed parameters with bare names, once inside a function body. */
int f(a, int b);
int g(int a, b);
int k(void) { int h(a); }
