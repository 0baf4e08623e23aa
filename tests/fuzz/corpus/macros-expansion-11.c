#define f(a, b) <a|b>
f(1 /* , */, ")" ) f(',', 2 // x
) f((1, 2), 3) f(1 /* two
lines */, 2)
