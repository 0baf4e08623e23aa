/* Nests calls to f, first on one line and then across two. */
#define f(x) (x)
f(f(f(1))) f(f(
2))
