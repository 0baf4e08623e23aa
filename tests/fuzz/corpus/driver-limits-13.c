/* An unknown directive stands between two ordinary declarations. */
int a;
#bad
int b;
