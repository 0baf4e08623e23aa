/*
 * Checks the arithmetic of #if conditions, where each guarded line starts with yes or no according
 * to whether its condition holds. Signed values are 32 bits wide and wrap, division truncates
 * toward zero, and right shifts keep the sign. X is tested before and after its definition, so it
 * counts first as 0 and then as 16.
 */
#if 7 % 3 == 1 && -7 % 3 == -1 && 7 / -2 == -3
yes: signed division truncates toward zero
#endif
#if 65535u / 2 == 32767 && 65535u >> 1 == 32767
yes: unsigned int division and shift in 16 bits
#endif
#if 65535 + 1 == 65536 && 0x7FFFFFFF + 1 < 0
yes: values are 32 bits wide and wrap
#endif
#if -1 >> 1 == -1 && (1 << 31) >> 31 == -1
yes: signed right shift is arithmetic
#endif
#if 1 << 32 || 1 << 255 || -1 << 40
no: a shift by 32 or more leaves nothing
#endif
#if (-2147483647 - 1) / -1 == -2147483647 - 1 && (-2147483647 - 1) % -1 == 0
yes: the most negative value divided by -1 wraps to itself
#endif
#if 'A' == 65 && 'AB' == 0x4241 && '\n' == 10
yes: character constants keep their values
#endif
#if !0 && ~0 == -1 && -(-3) == 3 && +4 == 4
yes: unary operators
#endif
#if 1 ? 2 : 3
yes: a constant conditional
#endif
#if 0 ? 1 : 2 - 2
no: a conditional whose alternative folds late
#endif
#if X == 0x10 || defined X
no: a name left over is 0
#endif
#define X 16
#if X == 0x10 && (X) == 16
yes: the value of a macro
#endif
#if 1 == 1 == 1 && 2 > 1 > 0
yes: comparisons give 0 or 1
#endif
