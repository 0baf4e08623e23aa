/*
 * Spells defined with and without parentheses and through a macro, then leaves it incomplete in
 * several ways.
 */
#define X
#define SELF defined(SELF)
#if defined X && defined(X) && defined ( X ) && defined (X )
yes1
#endif
#if defined Y || defined(Y) || defined(__FILE__)
no1
#endif
#if SELF
yes2
#endif
#if defined
#endif
#if defined (
#endif
#if defined 3
#endif
#if defined()
#endif
#if defined ( X
#endif
