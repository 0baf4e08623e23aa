/*
 * Includes inc.h ahead of a long initialized to 40001.
 */
#include "inc.h"
long y = 40001;
