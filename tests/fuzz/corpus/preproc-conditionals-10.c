/*
 * Skips a nested #if whose own #else must not end the outer group's skipping.
 */
#if 0
#if (
#bogus
#else
inner else
#endif
#else
outer else
#endif
