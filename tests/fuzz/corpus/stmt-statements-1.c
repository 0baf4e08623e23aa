/* Puts break, continue, case, default and else where nothing suitable encloses them. */
int x;
void f(void)
{
    break;
    switch (x) { case 1: continue; }
    switch (x) { default: ; default: ; }
    case 3: x = 1;
    default: x = 2;
    else x = 3;
    int y;
    while (x) x--;
}
