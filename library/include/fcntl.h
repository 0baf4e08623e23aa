/* fcntl.h - access modes for open and sopen. */
#ifndef _NK_FCNTL_H
#define _NK_FCNTL_H

#define O_RDONLY    0x0000
#define O_WRONLY    0x0001
#define O_RDWR      0x0002
#define O_ACCMODE   0x0003
#define O_NOINHERIT 0x0080
#define O_CREAT     0x0100
#define O_TRUNC     0x0200
#define O_EXCL      0x0400
#define O_APPEND    0x0800
#define O_TEXT      0x4000
#define O_BINARY    0x8000

/* Turbo C's sharing modes (__TURBOC__), for the third argument of sopen
   and in the access argument of open on DOS 3 and later. */
#if defined(__TURBOC__)
#define O_DENYALL   0x0010
#define O_DENYWRITE 0x0020
#define O_DENYREAD  0x0030
#define O_DENYNONE  0x0040
#endif

/* Text or binary translation for files opened without O_TEXT or
   O_BINARY. */
extern int _fmode;

#endif
