/* Expands __FILE__ and __LINE__ on both sides of an include, so the second pair must name this
   source again. */
__FILE__ __LINE__
#include "inc.h"
__FILE__ __LINE__
