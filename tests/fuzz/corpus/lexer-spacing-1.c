/* Varies the spacing around operators and keywords; g also calls itself with an extra argument. */
int a=1;
int b = 2, c = 2==3;
int f(int x, int y) { if(x) return y?x:y; for (;;) return 0; }
int g(int x) { switch (x) { case 1: return 0; } while(x) x = g(x,x); return x;}
