/* memory.h - the memory functions of <string.h> on their own, in the
   form of the Microsoft library, with the _f far forms (as in <string.h>). */
#ifndef _NK_MEMORY_H
#define _NK_MEMORY_H

#ifndef _NK_SIZE_T
#define _NK_SIZE_T
/* The guard name is the same one malloc.h uses, so a program including both gets a single typedef.
   With 16-bit int a count stops at 65535. */
typedef unsigned size_t;
#endif

#ifndef NULL
#if defined(__COMPACT__) || defined(__LARGE__) || defined(__HUGE__)
/* Data pointers are 32 bits in these models, so a NULL passed through "..." must be a long to fill
   the whole pointer. */
#define NULL 0L
#else
#define NULL 0
#endif
#endif

void *memccpy(void *__dest, const void *__src, int __c, size_t __n);
void *memchr(const void *__s, int __c, size_t __n);
int memcmp(const void *__s1, const void *__s2, size_t __n);
void *memcpy(void *__dest, const void *__src, size_t __n);
int memicmp(const void *__s1, const void *__s2, size_t __n);
void *memmove(void *__dest, const void *__src, size_t __n);
void *memset(void *__s, int __c, size_t __n);
/* Source comes before destination here, the reverse of memcpy, and each address is a separate
   segment and offset. */
void movedata(unsigned __srcseg, unsigned __srcoff,
              unsigned __destseg, unsigned __destoff, size_t __n);

#if defined(_MSC_VER) || defined(__WATCOMC__) || (defined(__TURBOC__) && __TURBOC__ >= 0x0297)
/* Pointers are far in every memory model, but the count is still a 16-bit size_t. */
void far *_fmemccpy(void far *__dest, const void far *__src, int __c, size_t __n);
void far *_fmemchr(const void far *__s, int __c, size_t __n);
int _fmemcmp(const void far *__s1, const void far *__s2, size_t __n);
void far *_fmemcpy(void far *__dest, const void far *__src, size_t __n);
int _fmemicmp(const void far *__s1, const void far *__s2, size_t __n);
void far *_fmemmove(void far *__dest, const void far *__src, size_t __n);
void far *_fmemset(void far *__s, int __c, size_t __n);
#endif

#endif
