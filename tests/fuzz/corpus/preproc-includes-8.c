#include "e.h"
x
