/*
 * Declares trigonometric, power, exponential, logarithmic, rounding and remainder functions; every
 * parameter and result is a double.
 */
#ifndef _MATH_H
#define _MATH_H
double sin(double x);
double cos(double x);
double tan(double x);
double sqrt(double x);
double pow(double x, double y);
double exp(double x);
double log(double x);
double log10(double x);
double fabs(double x);
double floor(double x);
double ceil(double x);
double fmod(double x, double y);
double atan(double x);
double atan2(double y, double x);
#endif
