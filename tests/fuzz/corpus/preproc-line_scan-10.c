#define f(a) [a]
y f /* one
two */ (3) __LINE__
f /* no
call */ z __LINE__
