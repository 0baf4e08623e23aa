#define drop(x)
#define twice(x) x x
#define first(a, b) a
#define s(x) #x
drop(
1) a
b twice(1
) c
d first(1,
2)
e
#if first(0,
  2)
#endif
f first(1
, 2) first(
3, 4)
g
