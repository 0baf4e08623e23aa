/* Mixes plain, initialized, extern and static variables with a function definition and a
   prototype. */
int shared;
int counter = 1;
extern int unused_extern;
static int hidden;
int f(void) { return 0; }
long g(int);
