/* dir.h - directories, path names and file searches of Turbo C and
   Borland C++ (__TURBOC__).  For other compilers, which have no dir.h, it
   declares only the directory functions every DOS library has. */
#ifndef _NK_DIR_H
#define _NK_DIR_H

int chdir(const char *__path);
char *getcwd(char *__buf, int __size);
int mkdir(const char *__path);
int rmdir(const char *__path);

#if defined(__TURBOC__)
struct ffblk {
    char ff_reserved[21];
    char ff_attrib;
    unsigned ff_ftime;
    unsigned ff_fdate;
    long ff_fsize;
    char ff_name[13];
};

/* File attributes for findfirst, as in <dos.h>. */
#ifndef _NK_FA_ATTRIBUTES
#define _NK_FA_ATTRIBUTES
#define FA_NORMAL 0x00
#define FA_RDONLY 0x01
#define FA_HIDDEN 0x02
#define FA_SYSTEM 0x04
#define FA_LABEL  0x08
#define FA_DIREC  0x10
#define FA_ARCH   0x20
#endif

/* Lengths of the parts of a path, with their NUL. */
#define MAXPATH  80
#define MAXDRIVE 3
#define MAXDIR   66
#define MAXFILE  9
#define MAXEXT   5

/* Bits of the result of fnsplit. */
#define WILDCARDS 0x01
#define EXTENSION 0x02
#define FILENAME  0x04
#define DIRECTORY 0x08
#define DRIVE     0x10

int findfirst(const char *__path, struct ffblk *__ff, int __attrib);
int findnext(struct ffblk *__ff);
void fnmerge(char *__path, const char *__drive, const char *__dir,
             const char *__name, const char *__ext);
int fnsplit(const char *__path, char *__drive, char *__dir,
            char *__name, char *__ext);
int getcurdir(int __drive, char *__dir);
int getdisk(void);
char *mktemp(char *__template);
char *searchpath(const char *__file);
int setdisk(int __drive);
#endif

#endif
