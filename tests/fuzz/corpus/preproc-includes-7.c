#include "a.h" junk
#include <a.h
#include "/no/such/file.h"
#include nothing
#include "missing.h"
