/*
 * Evaluates defined with and without parentheses, hex and octal constants, and undefined names,
 * which count as 0.
 */
#if defined(ON) && !defined OFF && (0x10 || 0)
yes1
#endif
#if defined(__LINE__) || 0
no1
#endif
#if (ON) && 010
yes2
#endif
#if UNDEFINED_NAME
no2
#endif
