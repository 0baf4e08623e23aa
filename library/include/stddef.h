/* stddef.h - common definitions.  ptrdiff_t is long in the far-data
   models of Turbo C and Borland C++ and int everywhere else; offsetof came
   with Borland C++ 2.0 (__TURBOC__ 0x0297), so a program for an older Turbo
   C defines its own. */
#ifndef _NK_STDDEF_H
#define _NK_STDDEF_H

#if !defined(__WATCOMC__) && !defined(_MSC_VER) && (defined(__COMPACT__) || defined(__LARGE__) || defined(__HUGE__))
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

#ifndef offsetof
#if !defined(__TURBOC__) || __TURBOC__ >= 0x0297
#define offsetof(type, member) ((size_t)&(((type *)0)->member))
#endif
#endif

#endif
