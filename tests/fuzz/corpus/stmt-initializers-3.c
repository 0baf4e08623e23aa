/* Initializes locals from brace lists, another struct, constants and a name not declared here. */
struct p { int x, y; } q;
int f(void)
{
    int k[2] = {1, 2};
    static int k2[2] = {1, 2};
    struct p r2 = q;
    struct p r3 = {1, 2};
    char *cp = 5;
    const int ci = 3;
    register int ri = ci;
    int late = late2;
    return k[0] + k2[0] + r2.x + r3.x + *cp + ri + late;
}
