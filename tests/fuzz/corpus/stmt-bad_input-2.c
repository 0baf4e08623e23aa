int x;
void f(void)
{
 for (x = 0; x <
