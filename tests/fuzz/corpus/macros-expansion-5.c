/* Operands of # and ## aren't expanded first: s(E) gives "E", while xs(E) gives "7". */
#define E 7
#define s(x) #x
#define xs(x) s(x)
#define cat(a,b) a##b
#define id(x) x
s(E) xs(E) cat(E,1) id(cat(E,1))
