/* Int functions that call exit, abort or die, with and without a return statement after the call. */
void exit(int);
void abort(void);
void die(const char *why);
int printf(const char *f, ...);
int a(int x)
{
    if (x)
        return 1;
    exit(2);
}
int b(int x)
{
    exit(x);
    return 1;
}
int c(void)
{
    abort();
}
int d(const char *s)
{
    die(s);
    printf("%s\n", s);
    return 0;
}

