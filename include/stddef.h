/* stddef.h - common definitions. */
#ifndef _NK_STDDEF_H
#define _NK_STDDEF_H

#if defined(__COMPACT__) || defined(__LARGE__) || defined(__HUGE__)
typedef long ptrdiff_t;
#else
typedef int ptrdiff_t;
#endif

#ifndef _NK_SIZE_T
#define _NK_SIZE_T
typedef unsigned size_t;
#endif

#ifndef _NK_WCHAR_T
#define _NK_WCHAR_T
typedef char wchar_t;
#endif

#ifndef NULL
#if defined(__COMPACT__) || defined(__LARGE__) || defined(__HUGE__)
#define NULL 0L
#else
#define NULL 0
#endif
#endif

/* With the structure imagined at address 0, a member's address equals its offset: a member after
   one leading int gives 2. Bit fields have no address and can't be used. */
#define offsetof(type, member) ((size_t)&(((type *)0)->member))

#endif
