/*
 * Takes the first branch, so the true #elif after it must be skipped.
 */
#if 1
one
#elif 1
two
#else
three
#endif
