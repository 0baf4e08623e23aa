/* Contrasts an ellipsis that ends the parameter list with one that doesn't. */
int printf(const char *, ...);
int bad(int, ... , int);
