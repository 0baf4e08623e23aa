#define A 1 /* one
two
three */
A __LINE__
