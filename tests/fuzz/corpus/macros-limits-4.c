#define f(a) a
f(1 // x