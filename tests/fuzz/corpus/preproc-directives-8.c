/*
 * Directives in a skipped group have no effect, so the last line keeps its own number and file
 * name.
 */
#if 0
#error no
#line 50 "x.c"
#pragma argsused
#endif
here __LINE__ __FILE__
