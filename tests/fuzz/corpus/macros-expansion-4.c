/* Pastes tokens with empty, multi-token and multi-line arguments; E is pasted without being
   expanded. */
#define cat(a,b) a##b
#define E 7
cat( x , y ) cat(x, 1 + 2) cat(E,E) cat(,y) cat(x,)
#define X pre ## fix
X
cat(x
, y) cat(1,
  2) cat(a
b, c)
after
