/* stdio.h - standard input and output. */
#ifndef _NK_STDIO_H
#define _NK_STDIO_H

#ifndef _NK_SIZE_T
#define _NK_SIZE_T
typedef unsigned size_t;
#endif

#ifndef NULL
#if defined(__COMPACT__) || defined(__LARGE__) || defined(__HUGE__)
#define NULL 0L
#else
#define NULL 0
#endif
#endif

typedef long fpos_t;

/* A stream: its buffer and the state the library keeps for it. */
typedef struct {
    int level;                  /* bytes left in the buffer (negative when writing) */
    unsigned flags;             /* _F_ status bits */
    char fd;                    /* DOS file handle */
    unsigned char hold;         /* one character of ungetc when unbuffered */
    int bsize;                  /* buffer size */
    unsigned char *buffer;      /* the buffer */
    unsigned char *curp;        /* next character in the buffer */
    unsigned istemp;            /* a temporary file made by tmpfile */
    short token;                /* validity check */
} FILE;

#define _F_RDWR 0x0003          /* open for reading and writing */
#define _F_READ 0x0001
#define _F_WRIT 0x0002
#define _F_BUF  0x0004          /* the library allocated the buffer */
#define _F_LBUF 0x0008          /* line buffered */
#define _F_ERR  0x0010          /* error seen */
#define _F_EOF  0x0020          /* end of file seen */
#define _F_BIN  0x0040          /* binary mode */
#define _F_IN   0x0080          /* data is being read */
#define _F_OUT  0x0100          /* data is being written */
#define _F_TERM 0x0200          /* a terminal */

#define _IOFBF  0
#define _IOLBF  1
#define _IONBF  2

#define BUFSIZ  512
#define EOF     (-1)
#define FOPEN_MAX 20
#define FILENAME_MAX 80
#define L_tmpnam 13
#define TMP_MAX 0xFFFF
#define SEEK_SET 0
#define SEEK_CUR 1
#define SEEK_END 2

#if defined(__TURBOC__)
#define OPEN_MAX 20
#define SYS_OPEN 20
#define L_ctermid 5
#endif

extern FILE _streams[];
extern unsigned _nfile;

#define stdin   (&_streams[0])
#define stdout  (&_streams[1])
#define stderr  (&_streams[2])
#define stdaux  (&_streams[3])
#define stdprn  (&_streams[4])

/* Operations on files. */
int remove(const char *__path);
int rename(const char *__old, const char *__new);
FILE *tmpfile(void);
char *tmpnam(char *__s);

/* File access. */
int fclose(FILE *__stream);
int fflush(FILE *__stream);
FILE *fopen(const char *__path, const char *__mode);
FILE *freopen(const char *__path, const char *__mode, FILE *__stream);
void setbuf(FILE *__stream, char *__buf);
int setvbuf(FILE *__stream, char *__buf, int __type, size_t __size);

/* Formatted input and output.  The v forms take a va_list of <stdarg.h>,
   which is a char pointer. */
int fprintf(FILE *__stream, const char *__format, ...);
int fscanf(FILE *__stream, const char *__format, ...);
int printf(const char *__format, ...);
int scanf(const char *__format, ...);
int sprintf(char *__s, const char *__format, ...);
int sscanf(const char *__s, const char *__format, ...);
int vfprintf(FILE *__stream, const char *__format, char *__args);
int vprintf(const char *__format, char *__args);
int vsprintf(char *__s, const char *__format, char *__args);

/* Character input and output. */
int fgetc(FILE *__stream);
char *fgets(char *__s, int __n, FILE *__stream);
int fputc(int __c, FILE *__stream);
int fputs(const char *__s, FILE *__stream);
int getc(FILE *__stream);
int getchar(void);
char *gets(char *__s);
int putc(int __c, FILE *__stream);
int putchar(int __c);
int puts(const char *__s);
int ungetc(int __c, FILE *__stream);

/* Direct input and output. */
size_t fread(void *__ptr, size_t __size, size_t __n, FILE *__stream);
size_t fwrite(const void *__ptr, size_t __size, size_t __n, FILE *__stream);

/* File positioning. */
int fgetpos(FILE *__stream, fpos_t *__pos);
int fseek(FILE *__stream, long __offset, int __whence);
int fsetpos(FILE *__stream, const fpos_t *__pos);
long ftell(FILE *__stream);
void rewind(FILE *__stream);

/* Error handling. */
void clearerr(FILE *__stream);
int feof(FILE *__stream);
int ferror(FILE *__stream);
void perror(const char *__s);

/* What every DOS library adds; the v scanf forms, _strerror and strerror
   are here in Turbo C and Borland C++ (__TURBOC__). */
FILE *fdopen(int __handle, const char *__mode);
int fgetchar(void);
int fputchar(int __c);
int fcloseall(void);
int flushall(void);
int fileno(FILE *__stream);
int getw(FILE *__stream);
int putw(int __w, FILE *__stream);
int rmtmp(void);
char *tempnam(char *__dir, char *__prefix);
int unlink(const char *__path);

#if defined(__TURBOC__)
int vfscanf(FILE *__stream, const char *__format, char *__args);
int vscanf(const char *__format, char *__args);
int vsscanf(const char *__s, const char *__format, char *__args);
char *_strerror(const char *__s);
char *strerror(int __errnum);
#endif

#endif
