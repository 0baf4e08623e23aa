static char * char *name(int n, name(int n, ...) { re(int), long a[4]) { return 0; }
int (*s char cu(const voidlong *const psn iu,gned long ul, double d[]) { return 0; }
