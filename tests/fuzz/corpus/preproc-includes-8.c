/* Builds #include operands from macros: a quoted name, an angle-bracket name and a function-like
   call. */
#define HDR "a.h"
#define SYS <b.h>
#define WRAP(x) x
#include HDR
#include SYS
#include WRAP(HDR)
