/* Redefines macros with changes in spacing, value, parameter names or kind. */
#define X 1
#define X   1
#define X 2
X
#define f(a,b) a
#define f(a, b) a
#define f(b,a) a
f(1,2)
#define g(x) ( x )
#define g(x) (x)
#define h(x) #x
#define h(x) x
#define k (x)
#define k(x) x
