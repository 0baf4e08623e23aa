#include "Sub\A.H"
#include "sub/a.h"
#include "SUB\a.h"
