/*
 * Tests #ifdef and #ifndef on a user macro, on built-in names and after #undef.
 */
#define A
#ifdef A
a
#endif
#ifdef __FILE__
file
#endif
#ifndef __LINE__
noline
#endif
#ifndef A
hidden
#endif
#undef A
#ifndef A
gone
#endif
