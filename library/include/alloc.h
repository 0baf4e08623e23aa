/* alloc.h - the heap functions of Turbo C and Borland C++ (__TURBOC__):
   the near heap of the default data segment, the far heap beyond it, and
   the heap checks.  For other compilers, which have no alloc.h, it declares
   only the C89 functions. */
#ifndef _NK_ALLOC_H
#define _NK_ALLOC_H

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

void *calloc(size_t __n, size_t __size);
void free(void *__ptr);
void *malloc(size_t __size);
void *realloc(void *__ptr, size_t __size);

#if defined(__TURBOC__)
#define _HEAPEMPTY   1
#define _HEAPOK      2
#define _FREEENTRY   3
#define _USEDENTRY   4
#define _HEAPEND     5
#define _HEAPCORRUPT (-1)
#define _BADNODE     (-2)
#define _BADVALUE    (-3)

struct heapinfo {
    void *ptr;
    unsigned int size;
    int in_use;
};

struct farheapinfo {
    void huge *ptr;
    unsigned long size;
    int in_use;
};

int brk(void *__addr);
void *sbrk(int __incr);
#if defined(__COMPACT__) || defined(__LARGE__) || defined(__HUGE__)
/* With far data the heap is the far heap, and coreleft is farcoreleft. */
#define coreleft farcoreleft
#else
unsigned coreleft(void);
#endif
int heapcheck(void);
int heapcheckfree(unsigned int __fill);
int heapchecknode(void *__node);
int heapfillfree(unsigned int __fill);
int heapwalk(struct heapinfo *__hi);

void far *farcalloc(unsigned long __n, unsigned long __size);
unsigned long farcoreleft(void);
void farfree(void far *__block);
void far *farmalloc(unsigned long __size);
void far *farrealloc(void far *__block, unsigned long __size);
int farheapcheck(void);
int farheapcheckfree(unsigned int __fill);
int farheapchecknode(void far *__node);
int farheapfillfree(unsigned int __fill);
int farheapwalk(struct farheapinfo *__hi);
#endif

#endif
