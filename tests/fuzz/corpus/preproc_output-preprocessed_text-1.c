/* Expands one object-like macro in ordinary text, so x = A becomes x = 1. */
#define A 1
x = A
