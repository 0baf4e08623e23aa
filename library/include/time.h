/* time.h - date and time.  clock() counts timer ticks, about 18.2 a
   second. */
#ifndef _NK_TIME_H
#define _NK_TIME_H

#ifndef _NK_SIZE_T
#define _NK_SIZE_T
typedef unsigned size_t;
#endif

#ifndef NULL
#if defined(__COMPACT__) || defined(__LARGE__) || defined(__HUGE__)
#define NULL 0L
#else
#define NULL 0
#endif
#endif

#ifndef _NK_TIME_T
#define _NK_TIME_T
typedef long time_t;
#endif

typedef long clock_t;

#define CLOCKS_PER_SEC 18.2
#define CLK_TCK 18.2

struct tm {
    int tm_sec;
    int tm_min;
    int tm_hour;
    int tm_mday;
    int tm_mon;
    int tm_year;
    int tm_wday;
    int tm_yday;
    int tm_isdst;
};

clock_t clock(void);
double difftime(time_t __t1, time_t __t0);
time_t mktime(struct tm *__tp);
time_t time(time_t *__timer);
char *asctime(const struct tm *__tp);
char *ctime(const time_t *__timer);
struct tm *gmtime(const time_t *__timer);
struct tm *localtime(const time_t *__timer);
size_t strftime(char *__s, size_t __max, const char *__format, const struct tm *__tp);

/* What every DOS library adds; stime is Turbo C's (__TURBOC__), _strdate
   and _strtime the Microsoft library's (as in <string.h>). */
extern int daylight;
extern long timezone;
extern char *tzname[2];

void tzset(void);

#if defined(__TURBOC__)
int stime(time_t *__tp);
#endif

#if defined(_MSC_VER) || defined(__WATCOMC__) || (defined(__TURBOC__) && __TURBOC__ >= 0x0297)
char *_strdate(char *__buf);
char *_strtime(char *__buf);
#endif

#endif
