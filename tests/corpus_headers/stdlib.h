/*
 * Memory allocation, program exit, number conversion, integer division, random numbers,
 * environment access, sorting and searching.
 */
#ifndef _STDLIB_H
#define _STDLIB_H
#include <stddef.h>
/* Quotient and remainder are returned together by value, so one div call yields both. */
typedef struct { int quot, rem; } div_t;
typedef struct { long quot, rem; } ldiv_t;
#define EXIT_SUCCESS 0
#define EXIT_FAILURE 1
/* The largest value of a 16-bit int, which is what rand returns. */
#define RAND_MAX 0x7FFF
void *malloc(size_t size);
void *calloc(size_t n, size_t size);
/* The block may move, so the old pointer must not be used after success. */
void *realloc(void *ptr, size_t size);
void free(void *ptr);
void exit(int status);
void abort(void);
int atexit(void (*f)(void));
int atoi(const char *s);
long atol(const char *s);
double atof(const char *s);
long strtol(const char *s, char **end, int base);
unsigned long strtoul(const char *s, char **end, int base);
double strtod(const char *s, char **end);
int abs(int x);
long labs(long x);
div_t div(int a, int b);
ldiv_t ldiv(long a, long b);
int rand(void);
void srand(unsigned seed);
char *getenv(const char *name);
int system(const char *command);
void qsort(void *base, size_t n, size_t size, int (*compare)(const void *, const void *));
/* The array must already be in the order that compare defines. */
void *bsearch(const void *key, const void *base, size_t n, size_t size,
              int (*compare)(const void *, const void *));
char *itoa(int value, char *s, int radix);
char *ltoa(long value, char *s, int radix);
#endif
