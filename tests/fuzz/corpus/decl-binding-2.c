/* Static declarations followed by extern or plain redeclarations of the same names. */
static int counter;
extern int counter;
static void helper(void);
void helper(void);
static char *name(void);
char *name(void);
