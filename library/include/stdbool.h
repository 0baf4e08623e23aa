/* stdbool.h - bool, true and false: the C99 _Bool for a C99 reading
   (__STDC_VERSION__ 199901L and later), and as Open Watcom (__WATCOMC__
   1200 and later) has them for C89, an unsigned char.  For any other
   compiler it declares nothing. */
#ifndef _NK_STDBOOL_H
#define _NK_STDBOOL_H

#if defined(__STDC_VERSION__) && __STDC_VERSION__ >= 199901L
#define bool _Bool
#define true 1
#define false 0
#define __bool_true_false_are_defined 1
#elif defined(__WATCOMC__) && __WATCOMC__ >= 1200
#define bool unsigned char
#define true 1
#define false 0
#define __bool_true_false_are_defined 1
#endif

#endif
