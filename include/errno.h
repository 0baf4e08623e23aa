/* errno.h - error numbers set by the library.
   The numbers below 19 are the DOS error codes the library passes on;
   the others are the library's own. */
#ifndef _NK_ERRNO_H
#define _NK_ERRNO_H

extern int errno;
extern int _doserrno;
extern char *sys_errlist[];
extern int sys_nerr;

#define EZERO    0      /* no error */
#define EINVFNC  1      /* invalid function number */
#define ENOFILE  2      /* file not found */
#define ENOENT   2      /* no such file or directory */
#define ENOPATH  3      /* path not found */
#define EMFILE   4      /* too many open files */
#define EACCES   5      /* permission denied */
#define EBADF    6      /* bad file handle */
#define ECONTR   7      /* memory blocks destroyed */
#define ENOMEM   8      /* not enough memory */
#define EINVMEM  9      /* invalid memory block address */
#define EINVENV  10     /* invalid environment */
#define EINVFMT  11     /* invalid format */
#define EINVACC  12     /* invalid access code */
#define EINVDAT  13     /* invalid data */
#define EINVDRV  15     /* invalid drive */
#define ECURDIR  16     /* attempt to remove the current directory */
#define ENOTSAM  17     /* not the same device */
#define ENMFILE  18     /* no more files */
#define EINVAL   19     /* invalid argument */
#define E2BIG    20     /* argument list too long */
#define ENOEXEC  21     /* bad executable format */
#define EXDEV    22     /* cross-device link */
#define ENOSPC   28     /* no space left on device */
#define ESPIPE   29     /* illegal seek */
#define EROFS    30     /* read-only file system */
#define EPIPE    32     /* broken pipe */
#define EDOM     33     /* argument outside the domain of a math function */
#define ERANGE   34     /* result out of range */
#define EEXIST   35     /* file exists */
#define EDEADLOCK 36    /* locking violation */
#define EILSEQ   42     /* illegal byte sequence */

#endif
