/* Stringizes arguments that span lines; a line break between tokens becomes one space. */
#define s(x) #x
s(a,
b) s(a
  b)
next
