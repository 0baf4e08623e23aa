/* Follows a body with a syntax error by a valid function, which the parser must recover to reach. */
int broken(p) char *p; { return p +; undeclared(); }
static void quiet() { int unused; }
