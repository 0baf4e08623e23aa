/*
 * Adds movedata, a copy between segment and offset pairs, to string.h.
 */
#ifndef _MEM_H
#define _MEM_H
#include <string.h>
void movedata(unsigned srcseg, unsigned srcoff, unsigned dstseg, unsigned dstoff, unsigned n);
#endif
