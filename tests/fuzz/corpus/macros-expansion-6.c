/* A macro isn't expanded again inside its own expansion, so X ends as X+1. */
#define X X+1
#define A B
#define B A
#define f(x) g(x)
#define g(x) f(x)
#define h(x) x(h)
X A B f(1) h(h)
