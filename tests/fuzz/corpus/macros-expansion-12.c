#define f(x) [x]
int f /* spans
 lines */ ;
f /* c
 */ (1)
