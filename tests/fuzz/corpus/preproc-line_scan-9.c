#define f(a) [a]
f f (1) f/**/(2) f /* c */ x
f
(3)
