/* direct.h - directory functions in the form of the Microsoft library. */
#ifndef _NK_DIRECT_H
#define _NK_DIRECT_H

int chdir(const char *__path);
char *getcwd(char *__buf, int __size);
int mkdir(const char *__path);
int rmdir(const char *__path);
int _chdrive(int __drive);
char *_getdcwd(int __drive, char *__buf, int __size);
int _getdrive(void);

#endif
