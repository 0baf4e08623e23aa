/* Spreads a nested macro call over three lines, with __LINE__ on the last. */
#define g(x, y) x + y
#define f(a) a
int a = g(1,
  f(
   __LINE__));
int b = __LINE__;
