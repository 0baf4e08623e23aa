/* Declares struct tg in one block and uses it in a sibling block, outside the tag's scope. */
int f(void)
{
    { struct tg { int mem; }; }
    { struct tg t; t.mem = 1; return t.mem; }
}
