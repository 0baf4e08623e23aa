/* Defines f with an invalid parameter name, then writes a call to it. */
#define f(1a, b) b
f(1, 2)
