/*
 * Surrounds two header names with unknown directives; only the second name stands in a real
 * #include.
 */
#bad
#bad
#bad
#bad
#bad
#bad
#bad
#bad
#bad
#bad
#bad
#bad
#badude "first_header_name.h"
#include "second_header_name.h"*#inc
#bad
#bad
#bad
bad
#bad
