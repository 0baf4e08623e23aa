int (*p;
int (q);
int (*fp)(int x), x;
