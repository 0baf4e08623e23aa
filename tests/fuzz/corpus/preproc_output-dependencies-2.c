#include "a.h"
#include "a.h"
#include "missing.h"
