/* Directives inside #if 0 are skipped, so A stays 1 and B stays undefined. */
#define A 1
#if 0
#define A 2
#define B 3
#undef A
#undef
#endif
A B
