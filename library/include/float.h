/* float.h - characteristics of the floating types: IEEE single and
   double precision, and the 80-bit extended format of the 8087 family
   for long double. */
#ifndef _NK_FLOAT_H
#define _NK_FLOAT_H

#define FLT_RADIX       2
#define FLT_ROUNDS      1

#define FLT_MANT_DIG    24
#define FLT_DIG         6
#define FLT_EPSILON     1.19209290E-07F
#define FLT_MIN_EXP     (-125)
#define FLT_MIN         1.17549435E-38F
#define FLT_MIN_10_EXP  (-37)
#define FLT_MAX_EXP     128
#define FLT_MAX         3.40282347E+38F
#define FLT_MAX_10_EXP  38

#define DBL_MANT_DIG    53
#define DBL_DIG         15
#define DBL_EPSILON     2.2204460492503131E-16
#define DBL_MIN_EXP     (-1021)
#define DBL_MIN         2.2250738585072014E-308
#define DBL_MIN_10_EXP  (-307)
#define DBL_MAX_EXP     1024
#define DBL_MAX         1.7976931348623157E+308
#define DBL_MAX_10_EXP  308

#define LDBL_MANT_DIG   64
#define LDBL_DIG        18
#define LDBL_EPSILON    1.084202172485504434E-19L
#define LDBL_MIN_EXP    (-16381)
#define LDBL_MIN        3.362103143112093506E-4932L
#define LDBL_MIN_10_EXP (-4931)
#define LDBL_MAX_EXP    16384
#define LDBL_MAX        1.189731495357231765E+4932L
#define LDBL_MAX_10_EXP 4932

/* Control of the floating-point unit (DOS compiler library). */
unsigned int _clear87(void);
unsigned int _control87(unsigned int __new, unsigned int __mask);
void _fpreset(void);
unsigned int _status87(void);

#define MCW_EM          0x003F  /* exception masks */
#define EM_INVALID      0x0001
#define EM_DENORMAL     0x0002
#define EM_ZERODIVIDE   0x0004
#define EM_OVERFLOW     0x0008
#define EM_UNDERFLOW    0x0010
#define EM_INEXACT      0x0020
#define MCW_PC          0x0300  /* precision control */
#define PC_24           0x0000
#define PC_53           0x0200
#define PC_64           0x0300
#define MCW_RC          0x0C00  /* rounding control */
#define RC_NEAR         0x0000
#define RC_DOWN         0x0400
#define RC_UP           0x0800
#define RC_CHOP         0x0C00

#define SW_INVALID      0x0001  /* status word bits */
#define SW_DENORMAL     0x0002
#define SW_ZERODIVIDE   0x0004
#define SW_OVERFLOW     0x0008
#define SW_UNDERFLOW    0x0010
#define SW_INEXACT      0x0020

#endif
