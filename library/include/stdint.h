/* stdint.h - integer types of given widths, with the DOS sizes: int 16
   bits, long and pointers 32.  For a C99 reading (__STDC_VERSION__ 199901L
   and later) with the 64-bit types of long long, which intmax_t is; as
   Open Watcom (__WATCOMC__ 1200 and later) has them for C89 without them,
   intmax_t being long.  For any other compiler it declares nothing. */
#ifndef _NK_STDINT_H
#define _NK_STDINT_H

#if defined(__STDC_VERSION__) && __STDC_VERSION__ >= 199901L
/* One test settles the C99 case here, so the 64-bit types, their limits and their constant macros
   below appear or vanish together. */
#define _NK_STDINT_C99 1
#endif

#if defined(_NK_STDINT_C99) || (defined(__WATCOMC__) && __WATCOMC__ >= 1200)
typedef signed char int8_t;
typedef unsigned char uint8_t;
typedef short int16_t;
typedef unsigned short uint16_t;
typedef long int32_t;
typedef unsigned long uint32_t;

typedef signed char int_least8_t;
typedef unsigned char uint_least8_t;
typedef short int_least16_t;
typedef unsigned short uint_least16_t;
typedef long int_least32_t;
typedef unsigned long uint_least32_t;

/* The fast 8-bit types are whole 16-bit ints, so a uint_fast8_t holding 255 goes to 256 instead of
   wrapping; the INT_FAST8 and UINT_FAST8 limits below are therefore the 16-bit ones. */
typedef int int_fast8_t;
typedef unsigned int uint_fast8_t;
typedef int int_fast16_t;
typedef unsigned int uint_fast16_t;
typedef long int_fast32_t;
typedef unsigned long uint_fast32_t;

/* Long rather than int, because a far pointer is a 16-bit segment plus a 16-bit offset. */
typedef long intptr_t;
typedef unsigned long uintptr_t;
#ifdef _NK_STDINT_C99
typedef long long int64_t;
typedef unsigned long long uint64_t;
typedef long long int_least64_t;
typedef unsigned long long uint_least64_t;
typedef long long int_fast64_t;
typedef unsigned long long uint_fast64_t;
#ifndef _NK_INTMAX_T
#define _NK_INTMAX_T
typedef long long intmax_t;
typedef unsigned long long uintmax_t;
#endif
#else
/* Without long long the widest type is long, so INTMAX_MAX and INTMAX_C below must stay on the
   32-bit side of the same test. */
typedef long intmax_t;
typedef unsigned long uintmax_t;
#endif

#define INT8_MIN    (-128)
#define INT8_MAX    127
#define UINT8_MAX   255
/* Written as a subtraction because 32768 does not fit a 16-bit int: -32768 would negate a long
   constant and make the whole expression long. */
#define INT16_MIN   (-32767 - 1)
#define INT16_MAX   32767
#define UINT16_MAX  65535U
/* In C89 the constant 2147483648 is unsigned long, and negating it would give a positive value,
   hence the subtraction. */
#define INT32_MIN   (-2147483647L - 1)
#define INT32_MAX   2147483647L
#define UINT32_MAX  4294967295UL

#define INT_LEAST8_MIN   INT8_MIN
#define INT_LEAST8_MAX   INT8_MAX
#define UINT_LEAST8_MAX  UINT8_MAX
#define INT_LEAST16_MIN  INT16_MIN
#define INT_LEAST16_MAX  INT16_MAX
#define UINT_LEAST16_MAX UINT16_MAX
#define INT_LEAST32_MIN  INT32_MIN
#define INT_LEAST32_MAX  INT32_MAX
#define UINT_LEAST32_MAX UINT32_MAX

#define INT_FAST8_MIN    INT16_MIN
#define INT_FAST8_MAX    INT16_MAX
#define UINT_FAST8_MAX   UINT16_MAX
#define INT_FAST16_MIN   INT16_MIN
#define INT_FAST16_MAX   INT16_MAX
#define UINT_FAST16_MAX  UINT16_MAX
#define INT_FAST32_MIN   INT32_MIN
#define INT_FAST32_MAX   INT32_MAX
#define UINT_FAST32_MAX  UINT32_MAX

#define INTPTR_MIN  INT32_MIN
#define INTPTR_MAX  INT32_MAX
#define UINTPTR_MAX UINT32_MAX
#ifdef _NK_STDINT_C99
#define INT64_MIN   (-9223372036854775807LL - 1)
#define INT64_MAX   9223372036854775807LL
#define UINT64_MAX  18446744073709551615ULL
#define INT_LEAST64_MIN  INT64_MIN
#define INT_LEAST64_MAX  INT64_MAX
#define UINT_LEAST64_MAX UINT64_MAX
#define INT_FAST64_MIN   INT64_MIN
#define INT_FAST64_MAX   INT64_MAX
#define UINT_FAST64_MAX  UINT64_MAX
#define INTMAX_MIN  INT64_MIN
#define INTMAX_MAX  INT64_MAX
#define UINTMAX_MAX UINT64_MAX
#else
#define INTMAX_MIN  INT32_MIN
#define INTMAX_MAX  INT32_MAX
#define UINTMAX_MAX UINT32_MAX
#endif

#define PTRDIFF_MIN INT16_MIN
#define PTRDIFF_MAX INT16_MAX
#define SIZE_MAX    UINT16_MAX
#define SIG_ATOMIC_MIN INT16_MIN
#define SIG_ATOMIC_MAX INT16_MAX
#define WCHAR_MIN   (-128)
#define WCHAR_MAX   127

#define INT8_C(v)   (v)
/* The suffix is pasted onto the argument unexpanded, so only a plain literal works: UINT8_C(200)
   gives 200U, but a macro N would give the identifier NU. */
#define UINT8_C(v)  (v##U)
#define INT16_C(v)  (v)
#define UINT16_C(v) (v##U)
/* The L matters with 16-bit int: INT32_C(1) << 20 is computed in long, where a plain 1 would be
   shifted out of range. */
#define INT32_C(v)  (v##L)
#define UINT32_C(v) (v##UL)
#ifdef _NK_STDINT_C99
#define INT64_C(v)   (v##LL)
#define UINT64_C(v)  (v##ULL)
#define INTMAX_C(v)  (v##LL)
#define UINTMAX_C(v) (v##ULL)
#else
#define INTMAX_C(v)  (v##L)
#define UINTMAX_C(v) (v##UL)
#endif
#endif

#endif
