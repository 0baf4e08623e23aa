/*
 * Conditions built from floats, strings, sizeof, casts, zero divisors and mixed operators, one of
 * them repeated with parentheses for contrast.
 */
#if 1.5
float
#endif
#if "s"
string
#endif
#if sizeof(int) == 2
sizeof
#endif
#if (int)1
cast
#endif
#if 0
#elif 2.0 > 1
float in elif
#else
else after a refused #elif
#endif
#if 5 / 0 == 0 || 1
division by zero
#endif
#if 5 % (2 - 2)
remainder by zero
#endif
#if 1 & 2 | 4
ambiguous
#endif
#if (1 & 2) | 4
parenthesised
#endif
#if 1 && 2 || 0
ambiguous logical
#endif
#if 1 == 1 && 2
no ambiguity with a comparison
#endif
