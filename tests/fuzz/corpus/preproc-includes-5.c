#include "local.h"
#include <i.h>
#include <s.h>
#include "data.inc"
