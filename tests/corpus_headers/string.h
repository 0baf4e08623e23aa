/*
 * Memory block and NUL-terminated string operations, including case-insensitive comparison and
 * in-place case conversion.
 */
#ifndef _STRING_H
#define _STRING_H
#include <stddef.h>
void *memcpy(void *d, const void *s, size_t n);
/* Unlike memcpy, allows the two areas to overlap. */
void *memmove(void *d, const void *s, size_t n);
void *memset(void *d, int c, size_t n);
int memcmp(const void *a, const void *b, size_t n);
void *memchr(const void *s, int c, size_t n);
char *strcpy(char *d, const char *s);
/* Writes no NUL when s has n or more characters. */
char *strncpy(char *d, const char *s, size_t n);
char *strcat(char *d, const char *s);
char *strncat(char *d, const char *s, size_t n);
int strcmp(const char *a, const char *b);
int strncmp(const char *a, const char *b, size_t n);
size_t strlen(const char *s);
char *strchr(const char *s, int c);
char *strrchr(const char *s, int c);
char *strstr(const char *s, const char *t);
/* Writes NULs into s and remembers its place, so later calls pass null to continue. */
char *strtok(char *s, const char *delimiters);
size_t strspn(const char *s, const char *accept);
size_t strcspn(const char *s, const char *reject);
char *strpbrk(const char *s, const char *accept);
char *strerror(int n);
/* The copy is allocated with malloc and belongs to the caller. */
char *strdup(const char *s);
int stricmp(const char *a, const char *b);
char *strupr(char *s);
char *strlwr(char *s);
#endif
