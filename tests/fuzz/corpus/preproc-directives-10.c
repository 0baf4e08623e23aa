#define A 1 /* one
two /* inner
three */
A __LINE__
