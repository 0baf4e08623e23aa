/* Redeclares outer names in inner scopes, with matching and differing types. */
int x;
long y;
void g(void) { extern long x; }
void h(void) { extern int x; extern long y; }
void k(void) { { extern int z; } z = 1; }
/* The char x ends with its block, so x = 2 assigns the int. */
void m(void) { int x = 1; { char x; x = 'a'; } x = 2; }
void n(void) { x = 3; y = 4; }
