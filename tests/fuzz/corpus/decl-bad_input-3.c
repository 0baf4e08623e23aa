typedef int T; T = 3; int T;
int a; } } { int b; int c;
int d;
