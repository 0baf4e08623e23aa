#include "h.h"
hidden
