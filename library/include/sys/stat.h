/* sys/stat.h - file status. */
#ifndef _NK_SYS_STAT_H
#define _NK_SYS_STAT_H

#ifndef _NK_DEV_T
#define _NK_DEV_T
typedef short dev_t;
#endif

#ifndef _NK_INO_T
#define _NK_INO_T
typedef unsigned short ino_t;
#endif

#ifndef _NK_MODE_T
#define _NK_MODE_T
typedef unsigned short mode_t;
#endif

#ifndef _NK_OFF_T
#define _NK_OFF_T
typedef long off_t;
#endif

#ifndef _NK_TIME_T
#define _NK_TIME_T
typedef long time_t;
#endif

#define S_IFMT   0xF000         /* type of file */
#define S_IFDIR  0x4000         /* directory */
#define S_IFIFO  0x1000         /* pipe */
#define S_IFCHR  0x2000         /* character device */
#define S_IFBLK  0x3000         /* block device */
#define S_IFREG  0x8000         /* regular file */
#define S_IREAD  0x0100         /* owner may read */
#define S_IWRITE 0x0080         /* owner may write */
#define S_IEXEC  0x0040         /* owner may execute */

/* The POSIX tests of the file type, which Watcom (__WATCOMC__) has. */
#if defined(__WATCOMC__)
#define S_ISDIR(m) (((m) & S_IFMT) == S_IFDIR)
#define S_ISREG(m) (((m) & S_IFMT) == S_IFREG)
#define S_ISCHR(m) (((m) & S_IFMT) == S_IFCHR)
#endif

struct stat {
    dev_t st_dev;
    ino_t st_ino;
    mode_t st_mode;
    short st_nlink;
    int st_uid;
    int st_gid;
    dev_t st_rdev;
    off_t st_size;
    time_t st_atime;
    time_t st_mtime;
    time_t st_ctime;
};

int stat(const char *__path, struct stat *__st);
int fstat(int __handle, struct stat *__st);
int chmod(const char *__path, int __mode);

#endif
