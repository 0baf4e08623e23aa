/*
 * Includes m.h and then names H on a line by itself.
 */
#include "m.h"
H
