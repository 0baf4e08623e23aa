/*
 * Names a header in a false group, where #include must not look for a file.
 */
#if 0
#include "missing.h"
#endif
x
