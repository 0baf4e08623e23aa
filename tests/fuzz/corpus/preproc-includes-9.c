/*
 * Puts a single token after an #include, showing where output resumes once the header ends.
 */
#include "e.h"
x
