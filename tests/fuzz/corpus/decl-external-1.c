;
}
int a;
42 { int b; }
int c
int d;
int e int f;
int f2(int x) 5;
int g;
