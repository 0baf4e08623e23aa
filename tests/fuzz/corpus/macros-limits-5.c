#include "h.h"
2)
