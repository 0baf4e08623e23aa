#include <c.h>
#include <o.h>
#include <s.h>
