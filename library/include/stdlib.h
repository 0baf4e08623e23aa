/* stdlib.h - general utilities, with what the DOS libraries add: number
   to string conversions, rotations, the DOS globals, min and max; Turbo C's
   random and randomize (__TURBOC__); the path functions and _MAX_PATH of
   the Microsoft library (_MSC_VER, __WATCOMC__, and __TURBOC__ from
   0x0297). */
#ifndef _NK_STDLIB_H
#define _NK_STDLIB_H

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

typedef struct {
    int quot;
    int rem;
} div_t;

typedef struct {
    long quot;
    long rem;
} ldiv_t;

typedef void (*atexit_t)(void);

#define EXIT_SUCCESS 0
#define EXIT_FAILURE 1
#define RAND_MAX 0x7FFF
#define MB_CUR_MAX 1

/* String conversion. */
double atof(const char *__s);
int atoi(const char *__s);
long atol(const char *__s);
double strtod(const char *__s, char **__end);
long strtol(const char *__s, char **__end, int __base);
unsigned long strtoul(const char *__s, char **__end, int __base);

/* Pseudo-random numbers. */
int rand(void);
void srand(unsigned __seed);

/* Memory management. */
void *calloc(size_t __n, size_t __size);
void free(void *__ptr);
void *malloc(size_t __size);
void *realloc(void *__ptr, size_t __size);

/* Communication with the environment. */
void abort(void);
int atexit(void (*__func)(void));
void exit(int __status);
char *getenv(const char *__name);
int system(const char *__command);

/* Searching and sorting. */
void *bsearch(const void *__key, const void *__base, size_t __n, size_t __size,
              int (*__compare)(const void *, const void *));
void qsort(void *__base, size_t __n, size_t __size,
           int (*__compare)(const void *, const void *));

/* Integer arithmetic. */
int abs(int __x);
div_t div(int __num, int __den);
long labs(long __x);
ldiv_t ldiv(long __num, long __den);

/* Multibyte characters: one byte each. */
int mblen(const char *__s, size_t __n);
int mbtowc(wchar_t *__pwc, const char *__s, size_t __n);
int wctomb(char *__s, wchar_t __wc);
size_t mbstowcs(wchar_t *__pwcs, const char *__s, size_t __n);
size_t wcstombs(char *__s, const wchar_t *__pwcs, size_t __n);

/* What every DOS library adds. */
extern char **environ;
extern int errno;
extern int _doserrno;
extern int _fmode;
extern unsigned char _osmajor;
extern unsigned char _osminor;
extern unsigned _psp;
extern char *sys_errlist[];
extern int sys_nerr;

void _exit(int __status);
char *ecvt(double __value, int __ndigit, int *__dec, int *__sign);
char *fcvt(double __value, int __ndigit, int *__dec, int *__sign);
char *gcvt(double __value, int __ndigit, char *__buf);
char *itoa(int __value, char *__s, int __radix);
char *ltoa(long __value, char *__s, int __radix);
char *ultoa(unsigned long __value, char *__s, int __radix);
void *lfind(const void *__key, const void *__base, size_t *__n, size_t __size,
            int (*__compare)(const void *, const void *));
void *lsearch(const void *__key, void *__base, size_t *__n, size_t __size,
              int (*__compare)(const void *, const void *));
unsigned long _lrotl(unsigned long __value, int __count);
unsigned long _lrotr(unsigned long __value, int __count);
unsigned _rotl(unsigned __value, int __count);
unsigned _rotr(unsigned __value, int __count);
int putenv(const char *__name);
void swab(char *__from, char *__to, int __nbytes);

#if defined(__TURBOC__)
extern int _argc;
extern char **_argv;
extern unsigned _version;

/* random and randomize are macros in Turbo C (randomize needs <time.h>);
   the functions are there for #undef. */
int random(int __num);
void randomize(void);
#define random(num) (rand() % (num))
#define randomize() srand((unsigned)time(NULL))
#endif

#if defined(__WATCOMC__)
/* Watcom's heap break: sbrk moves it, __brk sets it. */
void *sbrk(int __incr);
void *__brk(unsigned __newbrk);
#endif

/* Path buffers and the path functions of the Microsoft library, which
   Watcom and Borland C++ 2.0 and later have too. */
#if defined(_MSC_VER) || defined(__WATCOMC__) || (defined(__TURBOC__) && __TURBOC__ >= 0x0297)
#if defined(__WATCOMC__)
#define _MAX_PATH  144
#define _MAX_DRIVE 3
#define _MAX_DIR   130
#define _MAX_FNAME 9
#define _MAX_EXT   5
#elif defined(_MSC_VER)
#define _MAX_PATH  260
#define _MAX_DRIVE 3
#define _MAX_DIR   256
#define _MAX_FNAME 256
#define _MAX_EXT   256
#else
#define _MAX_PATH  80
#define _MAX_DRIVE 3
#define _MAX_DIR   66
#define _MAX_FNAME 9
#define _MAX_EXT   5
#endif

char *_fullpath(char *__buf, const char *__path, size_t __size);
void _makepath(char *__path, const char *__drive, const char *__dir,
               const char *__name, const char *__ext);
void _searchenv(const char *__file, const char *__var, char *__path);
void _splitpath(const char *__path, char *__drive, char *__dir,
                char *__name, char *__ext);
#endif

#ifndef max
#define max(a, b) (((a) > (b)) ? (a) : (b))
#endif
#ifndef min
#define min(a, b) (((a) < (b)) ? (a) : (b))
#endif

#endif
