/*
 * Includes a header inside an open #if, which must still be open when the header ends.
 */
#if 1
#include "h.h"
in
#endif
out
