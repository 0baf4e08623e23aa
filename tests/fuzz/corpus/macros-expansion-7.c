/* g becomes f, which then takes the parenthesised text after it as its argument. */
#define f(x) [x]
#define g f
g(1) g (2)
f
(3)
