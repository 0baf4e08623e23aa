/*
 * Malformed macro definitions, then tests of whether f and F became defined.
 */
#define
#define 3x 1
#define +
#define f(a b) a
#define f(a
#define f(a,
#define f(,a) a
#define f(x) #y
#define f(x) # 1
#define F #y
#ifdef f
f defined
#endif
#ifdef F
F defined
#endif
end
