/* malloc.h - the heap functions in the form of the Microsoft library
   (_MSC_VER) and Watcom (__WATCOMC__): near, far and huge blocks, block
   sizes and heap checks.  Turbo C and Borland C++ (__TURBOC__) have their
   far heap here as in <alloc.h>; without a compiler macro only the C89
   functions and alloca are declared. */
#ifndef _NK_MALLOC_H
#define _NK_MALLOC_H

#ifndef _NK_SIZE_T
#define _NK_SIZE_T
typedef unsigned size_t;
#endif

#ifndef NULL
#if defined(__COMPACT__) || defined(__LARGE__) || defined(__HUGE__)
#define NULL 0L
#else
#define NULL 0
#endif
#endif

void *alloca(size_t __size);
void *calloc(size_t __n, size_t __size);
void free(void *__ptr);
void *malloc(size_t __size);
void *realloc(void *__ptr, size_t __size);

#if defined(__TURBOC__)
void far *farcalloc(unsigned long __n, unsigned long __size);
unsigned long farcoreleft(void);
void farfree(void far *__block);
void far *farmalloc(unsigned long __size);
void far *farrealloc(void far *__block, unsigned long __size);
#endif

#if defined(_MSC_VER) || defined(__WATCOMC__)
#define _HEAPEMPTY   1
#define _HEAPOK      2
#define _FREEENTRY   3
#define _USEDENTRY   4
#define _HEAPEND     5
#define _HEAPBADBEGIN (-4)
#define _HEAPBADNODE (-5)
#define _HEAPBADPTR  (-6)

struct _heapinfo {
    int far *_pentry;
    size_t _size;
    int _useflag;
};

void *_expand(void *__ptr, size_t __size);
size_t _msize(void *__ptr);
size_t _memavl(void);
size_t _memmax(void);
unsigned _freect(size_t __size);
int _heapchk(void);
int _heapmin(void);
int _heapset(unsigned int __fill);
int _heapwalk(struct _heapinfo *__hi);

void far *_fcalloc(size_t __n, size_t __size);
void _ffree(void far *__ptr);
void far *_fmalloc(size_t __size);
void far *_frealloc(void far *__ptr, size_t __size);
void far *_fexpand(void far *__ptr, size_t __size);
size_t _fmsize(void far *__ptr);
int _fheapchk(void);
int _fheapmin(void);
int _fheapset(unsigned int __fill);
int _fheapwalk(struct _heapinfo *__hi);

void near *_ncalloc(size_t __n, size_t __size);
void _nfree(void near *__ptr);
void near *_nmalloc(size_t __size);
void near *_nrealloc(void near *__ptr, size_t __size);
void near *_nexpand(void near *__ptr, size_t __size);
size_t _nmsize(void near *__ptr);
int _nheapchk(void);
int _nheapmin(void);
int _nheapset(unsigned int __fill);
int _nheapwalk(struct _heapinfo *__hi);

void huge *halloc(long __n, size_t __size);
void hfree(void huge *__ptr);
#endif

#endif
