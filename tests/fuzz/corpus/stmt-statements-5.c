/* Sets expression statements that only compute a value beside ones that assign, increment or call. */
int x, *p;
int f(void);
void g(void)
{
    x == 1;
    x;
    *p;
    x + 1;
    (long)x;
    -x;
    5;
    f();
    x++;
    --x;
    x = 2, x++;
    x ? f() : 0;
    x += 3;
    (void)f();
    (long)(x = 1);
}
