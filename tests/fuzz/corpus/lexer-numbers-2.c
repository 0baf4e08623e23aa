/* Octal digits out of range, a doubled decimal point and broken hexadecimal forms, beside the
   valid 07. */
int a = 09;
int b = 08, c = 07;
double d = 1.2.3;
int e = 0x;
int g = 12x4;
double h = 0x1.5;
