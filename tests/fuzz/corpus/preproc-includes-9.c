main
#include "t.c"
