/* Varies how functions end: falling off the end, looping forever, calling exit or returning on
   both branches. */
extern void exit(int);
int a(void) { }
void b(void) { }
void *c(void) { }
int d(void) { for (;;) { } }
int e(int x) { if (x) return 1; }
int f(void) { exit(1);
#pragma notreached
}
void far g(void) { }
int h(int x) { if (x) return 1; else return 0; }
