/* Sets reachable and unreachable statements side by side, using jumps, labels and constant
   conditions. */
int x, y;
int f(void) { return 1; x = 2; y = 3; }
/* No goto names l, so the label alone decides whether y = 3 counts as reachable. */
int g(void) { return 1; x = 2; l: y = 3; return y; }
int h(int v) { switch (v) { case 1: return 1; x = 1; case 2: break; y = 1; } return 0; }
int i(void) { if (x) return 1; else return 2; x = 4; }
int j(void) { while (1) { if (x) break; } y = 1; return y; }
int k(void) { while (1) { } y = 1; }
/* -1 is nonzero, so the loop never ends and the return is not reached. */
int l(void) { while (-1) { } return 1; }
int m(void) { for (;;) { continue; x = 1; } }
/* Both cases return and default catches every other value, so x = 3 cannot run. */
int n(void) { switch (x) { case 1: return 1; default: return 2; } x = 3; }
int o(void) { switch (x) { case 1: return 1; } return 3; }
int p(void) { if (0) { x = 1; } else { y = 1; } if (1) { x = 2; } else { y = 2; } return 0; }
int q(void) { do { break; } while (1); return 0; }
int r(void) { goto e; x = 1; e: return 0; }
