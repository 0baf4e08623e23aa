/* Places macro results beside operators and names, where printing them without a space could form
   a new token such as ++ or ab. */
#define PLUS +
#define ID(x) x
#define NEG(x) -x
#define EMPTY
#define k(a, b) [a|b]
#define Q(a, b) a ## b+
+PLUS -ID(-) x/ID(*)y x/ID(/)y
NEG(-1) +EMPTY+ ID(1)ID(2) ID(a)ID(b) -ID(>) k(,) ID(.)ID(.) 1e/**/ID(+1)
a+ +b c- -d ID(x)ID(+)+ 60 Q(+,)3 Q(+,+)
