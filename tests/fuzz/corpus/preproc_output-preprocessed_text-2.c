/* Sets an #include between two text lines, so the header's output must fall between them. */
first
#include "h.h"
third
