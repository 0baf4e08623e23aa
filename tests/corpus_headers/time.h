/*
 * Calendar and processor time as long counts, broken-down time, and conversions between them and
 * text.
 */
#ifndef _TIME_H
#define _TIME_H
#include <stddef.h>
typedef long time_t;
typedef long clock_t;
/* Fractional, so dividing ticks by it gives a double: 182 ticks are 10 seconds. */
#define CLOCKS_PER_SEC 18.2
struct tm { int tm_sec, tm_min, tm_hour, tm_mday, tm_mon, tm_year, tm_wday, tm_yday, tm_isdst; };
time_t time(time_t *t);
clock_t clock(void);
struct tm *localtime(const time_t *t);
struct tm *gmtime(const time_t *t);
char *asctime(const struct tm *t);
char *ctime(const time_t *t);
time_t mktime(struct tm *t);
double difftime(time_t a, time_t b);
size_t strftime(char *s, size_t n, const char *format, const struct tm *t);
#endif
