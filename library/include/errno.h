/* errno.h - error numbers set by the library.  The names and numbers are
   each family's: Turbo C and Borland C++ (__TURBOC__) pass the DOS error
   codes on below 19 and add the Unix names above; the Microsoft library
   (_MSC_VER) and Watcom (__WATCOMC__) number the Unix names their own way.
   Without a compiler macro the Unix names all of them define are given,
   numbered as Turbo C numbers them. */
#ifndef _NK_ERRNO_H
#define _NK_ERRNO_H

extern int errno;
extern int _doserrno;
extern char *sys_errlist[];
extern int sys_nerr;

#if defined(_MSC_VER)
#define EPERM    1      /* operation not permitted */
#define ENOENT   2      /* no such file or directory */
#define ESRCH    3      /* no such process */
#define EINTR    4      /* interrupted function call */
#define EIO      5      /* input or output error */
#define ENXIO    6      /* no such device or address */
#define E2BIG    7      /* argument list too long */
#define ENOEXEC  8      /* bad executable format */
#define EBADF    9      /* bad file handle */
#define ECHILD   10     /* no child process */
#define EAGAIN   11     /* no more processes */
#define ENOMEM   12     /* not enough memory */
#define EACCES   13     /* permission denied */
#define EFAULT   14     /* bad address */
#define EBUSY    16     /* resource busy */
#define EEXIST   17     /* file exists */
#define EXDEV    18     /* cross-device link */
#define ENODEV   19     /* no such device */
#define ENOTDIR  20     /* not a directory */
#define EISDIR   21     /* is a directory */
#define EINVAL   22     /* invalid argument */
#define ENFILE   23     /* too many open files in the system */
#define EMFILE   24     /* too many open files */
#define ENOTTY   25     /* not a terminal */
#define EFBIG    27     /* file too large */
#define ENOSPC   28     /* no space left on device */
#define ESPIPE   29     /* illegal seek */
#define EROFS    30     /* read-only file system */
#define EMLINK   31     /* too many links */
#define EPIPE    32     /* broken pipe */
#define EDOM     33     /* argument outside the domain of a math function */
#define ERANGE   34     /* result out of range */
#define EDEADLOCK 36    /* locking violation */
#elif defined(__WATCOMC__)
#define EZERO    0      /* no error */
#define EOK      0      /* no error */
#define ENOENT   1      /* no such file or directory */
#define E2BIG    2      /* argument list too long */
#define ENOEXEC  3      /* bad executable format */
#define EBADF    4      /* bad file handle */
#define ENOMEM   5      /* not enough memory */
#define EACCES   6      /* permission denied */
#define EEXIST   7      /* file exists */
#define EXDEV    8      /* cross-device link */
#define EINVAL   9      /* invalid argument */
#define ENFILE   10     /* too many open files in the system */
#define EMFILE   11     /* too many open files */
#define ENOSPC   12     /* no space left on device */
#define EDOM     13     /* argument outside the domain of a math function */
#define ERANGE   14     /* result out of range */
#define EDEADLK  15     /* resource deadlock */
#define EDEADLOCK EDEADLK
#define EINTR    16     /* interrupted function call */
#define ECHILD   17     /* no child process */
#define EAGAIN   18     /* resource temporarily unavailable */
#define EBUSY    19     /* resource busy */
#define ETXTBSY  20     /* text file busy */
#define EFAULT   21     /* bad address */
#define ENOTDIR  22     /* not a directory */
#define EISDIR   23     /* is a directory */
#define EIO      24     /* input or output error */
#define ESPIPE   25     /* illegal seek */
#define EROFS    26     /* read-only file system */
#define EMLINK   27     /* too many links */
#define EPIPE    28     /* broken pipe */
#define ENAMETOOLONG 29 /* file name too long */
#define ENOSYS   30     /* function not implemented */
#define ENOTEMPTY 31    /* directory not empty */
#define ENOTTY   32     /* not a terminal */
#define ENXIO    33     /* no such device or address */
#define ENODEV   34     /* no such device */
#define EPERM    35     /* operation not permitted */
#define ESRCH    36     /* no such process */
#define EFBIG    37     /* file too large */
#define EILSEQ   38     /* illegal byte sequence */
#else
#define ENOENT   2      /* no such file or directory */
#define EMFILE   4      /* too many open files */
#define EACCES   5      /* permission denied */
#define EBADF    6      /* bad file handle */
#define ENOMEM   8      /* not enough memory */
#define EFAULT   14     /* bad address */
#define ENODEV   15     /* no such device */
#define EINVAL   19     /* invalid argument */
#define E2BIG    20     /* argument list too long */
#define ENOEXEC  21     /* bad executable format */
#define EXDEV    22     /* cross-device link */
#define ENFILE   23     /* too many open files in the system */
#define ECHILD   24     /* no child process */
#define ENOTTY   25     /* not a terminal */
#define EFBIG    27     /* file too large */
#define ENOSPC   28     /* no space left on device */
#define ESPIPE   29     /* illegal seek */
#define EROFS    30     /* read-only file system */
#define EMLINK   31     /* too many links */
#define EPIPE    32     /* broken pipe */
#define EDOM     33     /* argument outside the domain of a math function */
#define ERANGE   34     /* result out of range */
#define EEXIST   35     /* file exists */
#define EDEADLOCK 36    /* locking violation */
#define EPERM    37     /* operation not permitted */
#define ESRCH    38     /* no such process */
#define EINTR    39     /* interrupted function call */
#define EIO      40     /* input or output error */
#define ENXIO    41     /* no such device or address */
#define EAGAIN   42     /* resource temporarily unavailable */
#define EBUSY    44     /* resource busy */
#define ENOTDIR  45     /* not a directory */
#define EISDIR   46     /* is a directory */
#if defined(__TURBOC__)
/* The DOS error codes under their own names. */
#define EZERO    0      /* no error */
#define EINVFNC  1      /* invalid function number */
#define ENOFILE  2      /* file not found */
#define ENOPATH  3      /* path not found */
#define ECONTR   7      /* memory blocks destroyed */
#define EINVMEM  9      /* invalid memory block address */
#define EINVENV  10     /* invalid environment */
#define EINVFMT  11     /* invalid format */
#define EINVACC  12     /* invalid access code */
#define EINVDAT  13     /* invalid data */
#define EINVDRV  15     /* invalid drive */
#define ECURDIR  16     /* attempt to remove the current directory */
#define ENOTSAM  17     /* not the same device */
#define ENMFILE  18     /* no more files */
#define ETXTBSY  26     /* text file busy */
#define ENOTBLK  43     /* not a block device */
#define EUCLEAN  47     /* file system needs cleaning */
#endif
#endif

#endif
