/* Refers to shared as extern while defining f and only_b here. */
extern int shared;
int f(void) { return 1; }
int only_b;
