/* Old-style and prototype definitions with repeated bodies, stray parameter declarations, and
   earlier prototypes that disagree in count or type. */
int f(a, b) int a; char *b; { return a; }
int g(a) int a, c; { }
int h(int a); int h(long a) { }
int k(int a, int b); int k(int a) { }
int m(int a); int m(int a, int b) { }
int n(); int n(int x) { }
int p() { } int p() { }
int q(a, b);
int r(x) char x[]; { }
int s(register int a) { }
