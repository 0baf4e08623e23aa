#include "local.h"
#include <s.h>
#include "local.h"
