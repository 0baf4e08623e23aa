/* The space after f makes (x) its replacement text, so y is set to (x). */
#define A 1
#define f (x)
x = A;
y = f;
