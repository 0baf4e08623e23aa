int x;
void f(void)
{
 if (x) { while (x) { switch (x) { case 1: do { x++;
