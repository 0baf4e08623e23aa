/*
 * Puts #elif, #else and #endif where no #if is open, then again after an #else.
 */
#elif 1
#else
#endif
#if 1
#else
#elif 1
#else
#endif
#if 0
#else
#else
hidden
#endif
