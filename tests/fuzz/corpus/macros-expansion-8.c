/* A function-like name produced by expansion takes its arguments from the text after it: CAT(f,
   g)(1) first becomes fg(1), which expands in turn. */
#define G(x) [x]
#define CAT(a, b) a ## b
#define fg(x) <x>
CAT(f, g)(1) CAT(f, g) /* c */ (2)
#define f(a) a*g
#define g(a) f(a)
f(2)(9)
#define h(x) x + h
h(1)(2)
#define ID(x) x
ID(G)(3) ID(ID)(4)
#define k(x) x k2
#define k2(x) x k
k(1)(2)(3)
#define ZERO(x) 0
#define Z ZERO
#if Z(1)
no
#else
yes
#endif
