/*
 * Incomplete or unbalanced #if expressions, each guarding text that describes its form.
 */
#if
empty
#endif
#if 1 +
cut off
#endif
#if (1
unclosed
#endif
#if 1 )
stray bracket
#endif
#if 2 3
two operands
#endif
#if 1, 2
comma
#endif
#if 1 ? 2
no colon
#endif
#if ) 1
unexpected
#endif
