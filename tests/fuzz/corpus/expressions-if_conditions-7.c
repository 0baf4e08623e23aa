/*
 * Zero divisors sit in operands that short-circuiting skips, except in the last condition.
 */
#if 0 != (0 && (0/0)) || 1 != (-1 || (1 % 0)) || 3 != (-1 ? 3 : (0/0)) || 4 != (0 ? 1/0 : 4)
no: operands that are never evaluated
#else
yes: a division by zero there is no finding
#endif
#if 1 && 1 / 0
no: this one is evaluated
#endif
