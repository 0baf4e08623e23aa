/*
 * Handle-level file calls for opening, transfer, seeking, queries and deletion; offsets and
 * lengths are long, while transfer counts are unsigned.
 */
#ifndef _IO_H
#define _IO_H
int open(const char *path, int access, ...);
int creat(const char *path, int mode);
int close(int handle);
int read(int handle, void *buf, unsigned n);
int write(int handle, const void *buf, unsigned n);
long lseek(int handle, long offset, int whence);
long filelength(int handle);
int unlink(const char *path);
int access(const char *path, int mode);
int eof(int handle);
int setmode(int handle, int mode);
#endif
