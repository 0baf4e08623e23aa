/* Repeats file-scope variables with and without initializers, then gives unusual or broken
   initializers. */
static int s; static int s;
int i = 1; int i = 2;
int j = 1; extern int j;
int k, l = { 1, 2 }, m = (3, 4);
int *o = 0 +;
