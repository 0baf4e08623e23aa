/* Spreads one macro call over three lines, with __LINE__ behind its closing parenthesis and again
   on the following line. */
#define f(a, b) a + b
x = f(1,
      2
      ) __LINE__
y __LINE__
