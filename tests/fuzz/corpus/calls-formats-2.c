/* Array sizes come from sizeof over variadic calls, so neither call runs. */
int warn(int a, ...);
int late(const char *f, ...);
char u1[sizeof(warn(1, 2))];
char u2[sizeof(late("%d"))];
