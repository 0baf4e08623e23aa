int x, y;
void f(void)
{
    if x) y = 1;
    while (x { y = 1; }
    for x = 0; x < 3; x++) y++;
    for (x = 0; x < 3) y++;
    do y++; x--;
    do y++; while (x) if (x) y = 1;
    switch (x) { case 1 ; default y = 3; }
    goto ;
    goto 5;
    x = 1
}
