/* A small program with a few things worth a second look. */
#include <stdio.h>
#include <dos.h>

#define SQUARE(x) ((x) * (x))
#define GREETING "hello"

static int unused_counter;

int main(void)
{
    union REGS regs;
    int n = SQUARE(3);
    long ticks = 0L;

    regs.h.ah = 0x30;           /* get the DOS version */
    intdos(&regs, &regs);
    printf("%s, %d, DOS %d.%d\n", GREETING, n, regs.h.al, regs.h.ah);
    printf("%d ticks\n", ticks);  /* a long, where int is 16 bits */
    return 0;
}
