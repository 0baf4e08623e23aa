// #if and #elif conditions.
#include "pass1/preproc/if_conditions.h"

int16_t if_mode;
