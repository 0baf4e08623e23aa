/*
 * Ends the input with two conditionals still open, the inner one testing X.
 */
#if 1
#ifdef X
x
