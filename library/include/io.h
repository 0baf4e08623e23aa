/* io.h - low-level input and output through DOS file handles.  The
   handle calls are every DOS library's; file times through struct ftime,
   _chmod, creatnew, creattemp and ioctl are Turbo C's and Borland C++'s
   (__TURBOC__); locking and mktemp are here in the Microsoft library
   (_MSC_VER) and Watcom (__WATCOMC__). */
#ifndef _NK_IO_H
#define _NK_IO_H

/* Origins for lseek, as in <stdio.h>. */
#ifndef SEEK_SET
#define SEEK_SET 0
#define SEEK_CUR 1
#define SEEK_END 2
#endif

int access(const char *__path, int __mode);
int chmod(const char *__path, int __mode);
int chsize(int __handle, long __size);
int close(int __handle);
int creat(const char *__path, int __mode);
int dup(int __handle);
int dup2(int __old, int __new);
int eof(int __handle);
long filelength(int __handle);
int isatty(int __handle);
long lseek(int __handle, long __offset, int __whence);
int open(const char *__path, int __access, ...);
int read(int __handle, void *__buf, unsigned __n);
int setmode(int __handle, int __mode);
int sopen(const char *__path, int __access, int __share, ...);
long tell(int __handle);
unsigned umask(unsigned __mode);
int unlink(const char *__path);
int remove(const char *__path);
int rename(const char *__old, const char *__new);
int write(int __handle, const void *__buf, unsigned __n);

#if defined(__TURBOC__)
/* Date and time of a file, as DOS keeps them. */
struct ftime {
    unsigned ft_tsec : 5;       /* seconds / 2 */
    unsigned ft_min : 6;
    unsigned ft_hour : 5;
    unsigned ft_day : 5;
    unsigned ft_month : 4;
    unsigned ft_year : 7;       /* years since 1980 */
};

#define HANDLE_MAX 20

int _chmod(const char *__path, int __func, ...);
int creatnew(const char *__path, int __attrib);
int creattemp(char *__path, int __attrib);
int getftime(int __handle, struct ftime *__ft);
int setftime(int __handle, struct ftime *__ft);
int ioctl(int __handle, int __func, ...);
int lock(int __handle, long __offset, long __length);
int unlock(int __handle, long __offset, long __length);
#endif

/* The handle calls under their underscore names: Turbo C's, Watcom's, and
   the Microsoft library's from 7.0 on. */
#if defined(__TURBOC__) || defined(__WATCOMC__) || (defined(_MSC_VER) && _MSC_VER >= 700)
int _close(int __handle);
int _creat(const char *__path, int __attrib);
#if defined(__TURBOC__)
int _open(const char *__path, int __access);
#else
int _open(const char *__path, int __access, ...);
#endif
int _read(int __handle, void *__buf, unsigned __n);
int _write(int __handle, const void *__buf, unsigned __n);
#endif

#if defined(_MSC_VER) || defined(__WATCOMC__)
int locking(int __handle, int __mode, long __length);
char *mktemp(char *__template);
#endif

#endif
