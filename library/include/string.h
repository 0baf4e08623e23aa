/* string.h - string and memory functions.  Every DOS library adds the
   case-insensitive and in-place functions (stricmp, strlwr, ...); Turbo C
   and Borland C++ (__TURBOC__) add stpcpy, movmem and setmem; the _f far
   forms are the Microsoft library's (_MSC_VER), Watcom's (__WATCOMC__) and
   Borland's from Borland C++ 2.0 (__TURBOC__ 0x0297) on. */
#ifndef _NK_STRING_H
#define _NK_STRING_H

#ifndef _NK_SIZE_T
#define _NK_SIZE_T
/* Sixteen bits wide, so a single call covers at most 65535 bytes, in the far forms too. */
typedef unsigned size_t;
#endif

#ifndef NULL
#if defined(__COMPACT__) || defined(__LARGE__) || defined(__HUGE__)
/* As wide as a far data pointer, so that NULL passed through an ellipsis fills both words; a plain
   0 would push only one. */
#define NULL 0L
#else
#define NULL 0
#endif
#endif

void *memchr(const void *__s, int __c, size_t __n);
int memcmp(const void *__s1, const void *__s2, size_t __n);
void *memcpy(void *__dest, const void *__src, size_t __n);
/* Unlike memcpy, it copies correctly when the two areas overlap. */
void *memmove(void *__dest, const void *__src, size_t __n);
void *memset(void *__s, int __c, size_t __n);
char *strcat(char *__dest, const char *__src);
char *strchr(const char *__s, int __c);
int strcmp(const char *__s1, const char *__s2);
int strcoll(const char *__s1, const char *__s2);
char *strcpy(char *__dest, const char *__src);
size_t strcspn(const char *__s, const char *__reject);
char *strerror(int __errnum);
size_t strlen(const char *__s);
/* The count limits the characters taken from __src, not the room in __dest, which must hold
   strlen(__dest) + __n + 1 bytes at worst. */
char *strncat(char *__dest, const char *__src, size_t __n);
int strncmp(const char *__s1, const char *__s2, size_t __n);
/* Writes exactly __n bytes: copying "ab" with 5 adds three zeros, while a source of 5 or more
   characters leaves no terminator. */
char *strncpy(char *__dest, const char *__src, size_t __n);
char *strpbrk(const char *__s, const char *__accept);
char *strrchr(const char *__s, int __c);
size_t strspn(const char *__s, const char *__accept);
char *strstr(const char *__haystack, const char *__needle);
/* Keeps its place between calls, with a null __s meaning to go on, and overwrites delimiters in
   the string; two strings cannot be split in alternation. */
char *strtok(char *__s, const char *__delim);
size_t strxfrm(char *__dest, const char *__src, size_t __n);

/* What every DOS library adds. */
void *memccpy(void *__dest, const void *__src, int __c, size_t __n);
int memicmp(const void *__s1, const void *__s2, size_t __n);
/* Takes segments and offsets as separate numbers, so even a program with near data pointers can
   copy between segments. The source comes first, unlike in memcpy. */
void movedata(unsigned __srcseg, unsigned __srcoff,
              unsigned __destseg, unsigned __destoff, size_t __n);
int strcmpi(const char *__s1, const char *__s2);
/* The copy is allocated with malloc and belongs to the caller, who must free it. */
char *strdup(const char *__s);
int stricmp(const char *__s1, const char *__s2);
char *strlwr(char *__s);
int strnicmp(const char *__s1, const char *__s2, size_t __n);
char *strnset(char *__s, int __c, size_t __n);
char *strrev(char *__s);
char *strset(char *__s, int __c);
char *strupr(char *__s);
char *_strerror(const char *__s);

#if defined(__TURBOC__)
/* Source before destination, the reverse of memmove, though overlap is handled alike. */
void movmem(const void *__src, void *__dest, unsigned __n);
/* The count comes before the fill character, the reverse of memset; swapped arguments still
   compile, as both are integers. */
void setmem(void *__dest, unsigned __n, char __c);
/* Returns the address of the terminator it wrote, so a following call can append there without
   rescanning. */
char *stpcpy(char *__dest, const char *__src);
int strncmpi(const char *__s1, const char *__s2, size_t __n);
#endif

#if defined(_MSC_VER) || defined(__WATCOMC__) || (defined(__TURBOC__) && __TURBOC__ >= 0x0297)
/* The far forms take far pointers in every memory model, which lets small-data programs work on
   strings outside their own data segment. */
void far *_fmemccpy(void far *__dest, const void far *__src, int __c, size_t __n);
void far *_fmemchr(const void far *__s, int __c, size_t __n);
int _fmemcmp(const void far *__s1, const void far *__s2, size_t __n);
void far *_fmemcpy(void far *__dest, const void far *__src, size_t __n);
int _fmemicmp(const void far *__s1, const void far *__s2, size_t __n);
void far *_fmemmove(void far *__dest, const void far *__src, size_t __n);
void far *_fmemset(void far *__s, int __c, size_t __n);
char far *_fstrcat(char far *__dest, const char far *__src);
char far *_fstrchr(const char far *__s, int __c);
int _fstrcmp(const char far *__s1, const char far *__s2);
char far *_fstrcpy(char far *__dest, const char far *__src);
size_t _fstrcspn(const char far *__s, const char far *__reject);
char far *_fstrdup(const char far *__s);
int _fstricmp(const char far *__s1, const char far *__s2);
size_t _fstrlen(const char far *__s);
char far *_fstrlwr(char far *__s);
char far *_fstrncat(char far *__dest, const char far *__src, size_t __n);
int _fstrncmp(const char far *__s1, const char far *__s2, size_t __n);
char far *_fstrncpy(char far *__dest, const char far *__src, size_t __n);
int _fstrnicmp(const char far *__s1, const char far *__s2, size_t __n);
char far *_fstrnset(char far *__s, int __c, size_t __n);
char far *_fstrpbrk(const char far *__s, const char far *__accept);
char far *_fstrrchr(const char far *__s, int __c);
char far *_fstrrev(char far *__s);
char far *_fstrset(char far *__s, int __c);
size_t _fstrspn(const char far *__s, const char far *__accept);
char far *_fstrstr(const char far *__haystack, const char far *__needle);
char far *_fstrtok(char far *__s, const char far *__delim);
char far *_fstrupr(char far *__s);
#endif

#endif
