/*
 * Nests conditional operators in #if, a case label, initializers and call arguments. The first
 * test picks 2 from the inner choice and the second picks 4, so the #error is skipped.
 */
#if (1 ? 0 ? 1 : 2 : 3) != 2 || (1 ? 1 || 0 ? 4 : 0 : 5) != 4
#error nested conditionals
#endif
int EQL, cp, x, *ip;
int two(int a, int b);
int none(void);
int lex(char *rcp)
{
    switch (*rcp) {
    case 1 ? '=' : 0: return *rcp == '=' ? cp++, EQL : '=';
    }
    return 0;
}
int f(int a, int b, int c, int d)
{
    static int v[2] = { 1 ? 2 : 3, 4 };
    /* The middle operand takes the whole comma expression: a nonzero a gives c, zero gives d. */
    int r1 = a ? b, c : d;
    int r2 = a ? b ? 1 : 2 : 3;
    int r3 = a ? x = 1 : 2;
    char *p1 = a ? b, ip : ip;
    char *p2 = a ? b ? ip : ip : ip;
    char *p3 = a ? (char *)0, "s" : "t";
    r1 = two(a ? b, c : d, 1);
    r2 = two(a ? b : c, d, 1);
    r3 = a ? r3++ + r3, 1 : 2;
    r3 = a ? none() : b ? v[1] : (c) ? ip[0] : c ? *ip : c ? two(a, b) : c ? (int)*ip : 0;
    return r1 + r2 + r3 + v[0] + (p1 == p2) + (p3 != 0);
}
