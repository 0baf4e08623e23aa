/* Mixes parameters and locals that are read, only assigned, only initialized or never touched. */
int f(int x, int y, int z)
{
    int a;
    int b;
    int c = 1;
    int d[2] = {1, 2};
    struct { int m; } e = {1};
    b = 2;
    {
        int inner;
        int inner_used = 3;
        y = inner_used;
    }
    return z;
}
/* n only names a parameter within the pointer's type, so it has no use to look for. */
int g(int (*fp)(int n)) { return fp(1); }
