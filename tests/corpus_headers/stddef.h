/*
 * Basic types for a 16-bit int, with size_t and NULL guarded against redefinition.
 */
#ifndef _STDDEF_H
#define _STDDEF_H
#ifndef _SIZE_T
#define _SIZE_T
typedef unsigned size_t;
#endif
typedef int ptrdiff_t;
typedef char wchar_t;
#ifndef NULL
#define NULL ((void *)0)
#endif
#define offsetof(t, m) ((size_t)&((t *)0)->m)
#endif
