/*
 * Renumbers with #line, so the next line is 100 of x.c, then reaches #error.
 */
#line 100 "x.c"
here __LINE__ __FILE__
#error stop
