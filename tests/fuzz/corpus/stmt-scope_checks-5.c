/* Initializes struct and array locals from brace lists but reads only one element of each. */
struct p { int a, b; };
int f(void)
{
    struct p v = {1, 2};
    int w[2] = {3, 4};
    char s[] = "ab";
    return v.a + w[0] + s[0];
}
