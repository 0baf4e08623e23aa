/* Includes t.c, the name fuzz_pass1 gives its input, so there the file nests in itself. */
main
#include "t.c"
