/*
 * Two includes come before a comment end that has no opening in this text.
 */
#include "a.h"
#include "b.h"
after */ x
