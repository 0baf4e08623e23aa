/* A small program with a few things worth a second look. */
#include "hello.h"

#define SQUARE(x) ((x) * (x))
#define GREETING "hello"

static int unused_counter;

int main(void)
{
    int n = SQUARE(3);
    printf("%s, %d\n", GREETING, n);
    return 0;
}
