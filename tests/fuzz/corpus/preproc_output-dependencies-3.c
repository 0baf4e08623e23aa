#include "/dev/null"
#include "y.h"
