/*
 * Fails the #if, so the true #elif supplies the text and #else is skipped.
 */
#if 0
one
#elif 1
two
#else
three
#endif
