#include <a.h>
#include <only_here.h>
