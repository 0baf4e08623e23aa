/* Repeats case values within one switch and between nested ones. */
int f(int x)
{
    switch (x) {
    case 3: break;
    case 3: break;
    }
    switch (x) { case 1: case 3: case 1: case 3: break; }
    switch (x) {
    case 1:
        /* These labels belong to the inner switch, so they do not clash with the outer 1 and 2. */
        switch (x + 1) { case 1: case 2: break; }
        break;
    case 2: break;
    }
    return 0;
}
