/* Two definitions; 40000 exceeds a 16-bit int and so needs the long. */
int a;
long b = 40000;
