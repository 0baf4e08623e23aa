/* Holds constant conditions and empty branches beside a loop that can leave through break. */
int x;
void g(void)
{
    while (0) ;
    if (x) {} else {}
    for (;1;) { if (x) break; }
    switch (3) { default: x = 1; }
}
