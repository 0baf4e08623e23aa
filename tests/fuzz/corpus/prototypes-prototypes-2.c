/* Gives old-style definitions with narrow parameters, whose char and short arguments arrive
   promoted to int and float ones to double. */
extern int count;
long total(x, y, z) register unsigned x; float y; char **z; { return 0; }
int count;
int (*pick(void))(int a, char *b) { return 0; }
int narrow(c, s, us, uc, cp) char c; short s; unsigned short us; unsigned char uc; char *cp; { return 0; }
