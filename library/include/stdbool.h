/* stdbool.h - bool, true and false, as Open Watcom (__WATCOMC__ 1200 and
   later) has them for C: bool is the C99 _Bool there, an unsigned char
   here.  For any other compiler it declares nothing. */
#ifndef _NK_STDBOOL_H
#define _NK_STDBOOL_H

#if defined(__WATCOMC__) && __WATCOMC__ >= 1200
#define bool unsigned char
#define true 1
#define false 0
#define __bool_true_false_are_defined 1
#endif

#endif
