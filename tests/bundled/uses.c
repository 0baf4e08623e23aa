/* Uses of the bundled headers' macros and of typical calls, written to
   check cleanly with every warning switch on, with no compiler macro and
   under each compiler family. */
#include <assert.h>
#include <ctype.h>
#include <dos.h>
#include <errno.h>
#include <limits.h>
#include <setjmp.h>
#include <signal.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>

/* Turbo C before Borland C++ 2.0 has no offsetof; a program for it brings
   its own, which must not clash with the header's. */
#ifndef offsetof
#define offsetof(type, member) ((size_t)&(((type *)0)->member))
#endif

struct pair {
    int first;
    long second;
};

jmp_buf restart;

int sum(int count, ...)
{
    va_list ap;
    int total = 0;

    va_start(ap, count);
    /* The count is the only guide to how many ints follow: sum(3, 1, 2, 3) reads three and returns
       6. */
    while (count-- > 0) {
        total += va_arg(ap, int);
    }
    va_end(ap);
    return total;
}

/* The last named parameter is a pointer to const, as printf's is. */
int count_args(const char *format, ...)
{
    va_list ap;
    int n = 0;

    va_start(ap, format);
    /* The format is tested first, so its NUL stops the loop without fetching an argument.
       count_args("ab", 5, 0) counts the 5, stops at the 0 and returns 1. */
    while (*format++ != 0 && va_arg(ap, int) != 0) {
        n++;
    }
    va_end(ap);
    return n;
}

/* Control resumes at the setjmp in main, which then sees sig as its result and leaves with
   EXIT_FAILURE. */
void on_interrupt(int sig)
{
    longjmp(restart, sig);
}

int is_directory(const char *path)
{
    struct stat st;

    if (stat(path, &st) != 0) {
        return 0;
    }
#ifdef S_ISDIR
    return S_ISDIR(st.st_mode);
#else
    return (st.st_mode & S_IFMT) == S_IFDIR;
#endif
}

int main(int argc, char *argv[])
{
    FILE *f;
    int c;
    char line[80];
    union REGS regs;
    struct SREGS sregs;
    unsigned char far *video;
    time_t now;

    assert(argc > 0);
    if (setjmp(restart) != 0) {
        return EXIT_FAILURE;
    }
    if (signal(SIGINT, on_interrupt) == SIG_ERR) {
        perror("signal");
    }
    f = fopen(argc > 1 ? argv[1] : "uses.c", "r");
    if (f == NULL) {
        fprintf(stderr, "%s: %s\n", argv[0], strerror(errno));
        return EXIT_FAILURE;
    }
    while ((c = getc(f)) != EOF) {
        /* The classification macros stand in an if without parentheses of
           their own, as the DOS libraries' table macros did. */
        if isdigit(c) {
            putchar(toupper(c));
        }
    }
    if (fgets(line, sizeof line, stdin) != NULL) {
        printf("%u %d\n", (unsigned)strlen(line), is_directory(line));
    }
    fclose(f);

    segread(&sregs);
    regs.h.ah = 0x30;
    intdos(&regs, &regs);
    regs.x.ax = 0x0003;
    int86x(0x10, &regs, &regs, &sregs);
#ifdef MK_FP
    video = (unsigned char far *)MK_FP(0xB800, 0);
#else
    video = (unsigned char far *)line;
#endif
    printf("%u:%u %d\n", FP_SEG(video), FP_OFF(video), *video);

    now = time(NULL);
    printf("%d %d %d %ld\n", sum(3, 1, 2, 3), max(INT_MAX, 0),
           (int)offsetof(struct pair, second), (long)now);
    return EXIT_SUCCESS;
}
