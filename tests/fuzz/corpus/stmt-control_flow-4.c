/* Tests do loops whose condition may or may not be reached, depending on continue, break and
   return. */
int x;
int a(void) { do { x++; return x; } while (0); }
/* continue jumps to the condition, which is 0, so the loop ends rather than repeats. */
int b(void) { do { if (x) continue; return 1; } while (0); }
int c(void) { do { switch (x) { case 1: continue; } return 1; } while (0); }
int d(void) { do { if (x) break; } while (1); return 0; }
int e(void) { do { x++; } while (1); }
int f(void) { do { return 1; } while (x); x = 2; }
