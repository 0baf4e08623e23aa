/* math.h - mathematical functions, and the error reporting of the DOS
   libraries (matherr, struct exception).  The M_ constants are Turbo C's
   and Watcom's (__TURBOC__, __WATCOMC__); the long double functions the
   Microsoft library's (_MSC_VER) and Borland's from Borland C++ 2.0
   (__TURBOC__ 0x0297) on. */
#ifndef _NK_MATH_H
#define _NK_MATH_H

#define HUGE_VAL _huge_val
extern double _huge_val;

double acos(double __x);
double asin(double __x);
double atan(double __x);
double atan2(double __y, double __x);
double cos(double __x);
double sin(double __x);
double tan(double __x);
double cosh(double __x);
double sinh(double __x);
double tanh(double __x);
double exp(double __x);
double frexp(double __x, int *__exp);
double ldexp(double __x, int __exp);
double log(double __x);
double log10(double __x);
double modf(double __x, double *__ip);
double pow(double __x, double __y);
double sqrt(double __x);
double ceil(double __x);
double fabs(double __x);
double floor(double __x);
double fmod(double __x, double __y);

/* What every DOS library adds. */
int abs(int __x);
long labs(long __x);
double atof(const char *__s);
double hypot(double __x, double __y);

struct complex {
    double x, y;
};
double cabs(struct complex __z);

#if defined(__TURBOC__)
double poly(double __x, int __degree, double __coeffs[]);
double pow10(int __p);
#endif

/* The long double functions: the Microsoft library's and Borland's from
   Borland C++ 2.0 on. */
#if defined(_MSC_VER) || (defined(__TURBOC__) && __TURBOC__ >= 0x0297)
long double acosl(long double __x);
long double asinl(long double __x);
long double atanl(long double __x);
long double atan2l(long double __y, long double __x);
long double cosl(long double __x);
long double sinl(long double __x);
long double tanl(long double __x);
long double coshl(long double __x);
long double sinhl(long double __x);
long double tanhl(long double __x);
long double expl(long double __x);
long double frexpl(long double __x, int *__exp);
long double ldexpl(long double __x, int __exp);
long double logl(long double __x);
long double log10l(long double __x);
long double modfl(long double __x, long double *__ip);
long double powl(long double __x, long double __y);
long double sqrtl(long double __x);
long double ceill(long double __x);
long double fabsl(long double __x);
long double floorl(long double __x);
long double fmodl(long double __x, long double __y);
long double hypotl(long double __x, long double __y);
long double _atold(const char *__s);
#if defined(__TURBOC__)
long double pow10l(int __p);
#endif
#endif

/* matherr is called with a description of every domain or range error;
   a program may define its own. */
#if defined(__TURBOC__)
enum _mexcep {
    DOMAIN = 1,
    SING,
    OVERFLOW,
    UNDERFLOW,
    TLOSS,
    PLOSS,
    STACKFAULT
};

struct exception {
    enum _mexcep type;
    char *name;
    double arg1, arg2, retval;
};
#else
#define DOMAIN    1
#define SING      2
#define OVERFLOW  3
#define UNDERFLOW 4
#define TLOSS     5
#define PLOSS     6

struct exception {
    int type;
    char *name;
    double arg1, arg2, retval;
};
#endif
int matherr(struct exception *__e);

#if defined(__TURBOC__) || defined(__WATCOMC__)
#define M_E         2.71828182845904523536
#define M_LOG2E     1.44269504088896340736
#define M_LOG10E    0.434294481903251827651
#define M_LN2       0.693147180559945309417
#define M_LN10      2.30258509299404568402
#define M_PI        3.14159265358979323846
#define M_PI_2      1.57079632679489661923
#define M_PI_4      0.785398163397448309616
#define M_1_PI      0.318309886183790671538
#define M_2_PI      0.636619772367581343076
#define M_2_SQRTPI  1.12837916709551257390
#define M_SQRT2     1.41421356237309504880
#if defined(__TURBOC__)
#define M_1_SQRTPI  0.564189583547756286948
#define M_SQRT_2    0.707106781186547524401
#else
#define M_SQRT1_2   0.707106781186547524401
#endif
#endif

#endif
