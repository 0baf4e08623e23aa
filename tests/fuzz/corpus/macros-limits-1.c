/* Calls macros with too few, too many and empty arguments, one call closing on the next line. */
#define f(a) [a]
#define g(x, y) [x|y]
#define h() H
#define k(a, b, c) [a|b|c]
f(1,2) f() f( ) f(
)
g(1) g() g(1,2,3) g(,) g(1,2,3,4)
h() h(  ) h(1) h(,)
k(1,2) k(,,)
