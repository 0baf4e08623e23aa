/*
 * Puts text straight after an #include, where any state the header leaves open would reach it.
 */
#include "h.h"
hidden
