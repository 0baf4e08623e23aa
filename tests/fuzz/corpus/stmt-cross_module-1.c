/* Declares globals to be matched against a second module, such as differ, which is long here and
   int there. */
int shared = 1;
int dup(void) { return 0; }
extern long differ;
int only_assigned;
extern int undefined_one;
int unused_global;
static int hidden(void) { return 1; }
int main(void) { only_assigned = 1; return undefined_one + (int)differ + hidden(); }
