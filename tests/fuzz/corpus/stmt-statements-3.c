/* Runs through the if, loop and switch forms with variable, constant and empty parts. */
int x, y;
int f(void);
void g(void)
{
    if (x) y = 1;
    if (x) return;
    /* The last else pairs with if (y), the nearest if still without one. */
    if (x) { y = 1; } else if (y) x = 2; else y = 2;
    while (x) {}
    while (0) ;
    for (;;) { if (x) break; }
    /* The constant condition is never false and nothing breaks out, so this loop does not end. */
    for (;1;) x++;
    for (; x; ) { }
    do x++; while (0);
    do { } while (x);
    while (1) if (x) break;
    if (-1) f();
    if (x) {} else {}
    if (2) ; else ;
    switch (3) { default: x = 1; }
}
