/* Gives one function every loop form plus continue and goto, then an empty function. */
int a_function_with_a_long_name(long a)
{
    char b[10];
    int i;
    for (i = 0; i < 10; i++) {
        /* The continue still runs i++, so b[3] is never written. */
        if (i == 3)
            continue;
        b[i] = (char)(a + i);
    }
    while (a > 0)
        a = a / 2;
    do a++; while (a < 5);
    if (a) goto out;
out:
    return b[0];
}
int empty(void) { }
