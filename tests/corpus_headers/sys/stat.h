/*
 * Permission bits and the record that stat fills from a path and fstat from an open handle.
 */
#ifndef _SYS_STAT_H
#define _SYS_STAT_H
#define S_IREAD 0x0100
#define S_IWRITE 0x0080
struct stat { short st_dev, st_ino; short st_mode, st_nlink; int st_uid, st_gid; short st_rdev; long st_size, st_atime, st_mtime, st_ctime; };
int stat(const char *path, struct stat *buf);
int fstat(int handle, struct stat *buf);
#endif
