/* direct.h - directory functions in the form of the Microsoft library;
   the drive functions are the Microsoft library's (_MSC_VER), Watcom's
   (__WATCOMC__) and Borland's from Borland C++ 2.0 (__TURBOC__ 0x0297)
   on. */
#ifndef _NK_DIRECT_H
#define _NK_DIRECT_H

int chdir(const char *__path);
char *getcwd(char *__buf, int __size);
int mkdir(const char *__path);
int rmdir(const char *__path);

#if defined(_MSC_VER) || defined(__WATCOMC__) || (defined(__TURBOC__) && __TURBOC__ >= 0x0297)
int _chdrive(int __drive);
char *_getdcwd(int __drive, char *__buf, int __size);
int _getdrive(void);
#endif

#endif
