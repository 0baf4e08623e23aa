/* io.h - low-level input and output through DOS file handles. */
#ifndef _NK_IO_H
#define _NK_IO_H

/* Date and time of a file, as DOS keeps them. */
struct ftime {
    /* The three time fields fill one 16-bit word (5 + 6 + 5 bits) and the three date fields a
       second (5 + 4 + 7), so their order and widths must stay as they are. An odd second is lost:
       37 is kept as 18 and reads back as 36. */
    unsigned ft_tsec : 5;       /* seconds / 2 */
    unsigned ft_min : 6;
    unsigned ft_hour : 5;
    unsigned ft_day : 5;
    unsigned ft_month : 4;
    /* Seven bits reach 127, so the range ends in 2107; 1995 is kept as 15. */
    unsigned ft_year : 7;       /* years since 1980 */
};

#define HANDLE_MAX 20

int access(const char *__path, int __mode);
int chmod(const char *__path, int __mode);
int _chmod(const char *__path, int __func, ...);
int chsize(int __handle, long __size);
int close(int __handle);
int _close(int __handle);
int creat(const char *__path, int __mode);
int _creat(const char *__path, int __attrib);
int creatnew(const char *__path, int __attrib);
int creattemp(char *__path, int __attrib);
int dup(int __handle);
int dup2(int __old, int __new);
int eof(int __handle);
long filelength(int __handle);
int getftime(int __handle, struct ftime *__ft);
int setftime(int __handle, struct ftime *__ft);
int ioctl(int __handle, int __func, ...);
int isatty(int __handle);
int lock(int __handle, long __offset, long __length);
int unlock(int __handle, long __offset, long __length);
long lseek(int __handle, long __offset, int __whence);
/* The extra argument is the permission mode, needed when __access contains O_CREAT. */
int open(const char *__path, int __access, ...);
int _open(const char *__path, int __access);
/* The count is unsigned but the result is a 16-bit int: a full read of 0xFFFF bytes would look
   like the error value -1. */
int read(int __handle, void *__buf, unsigned __n);
int _read(int __handle, void *__buf, unsigned __n);
int setmode(int __handle, int __mode);
int sopen(const char *__path, int __access, int __share, ...);
long tell(int __handle);
unsigned umask(unsigned __mode);
int unlink(const char *__path);
int remove(const char *__path);
int rename(const char *__old, const char *__new);
int write(int __handle, const void *__buf, unsigned __n);
int _write(int __handle, const void *__buf, unsigned __n);

#endif
