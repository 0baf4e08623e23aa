/*
 * Stream input and output over FILE records: formatted, character, line and block transfer,
 * positioning, error state and buffering, along with file removal and renaming. The two includes
 * come first because the prototypes need size_t and va_list.
 */
#ifndef _STDIO_H
#define _STDIO_H
#include <stddef.h>
#include <stdarg.h>
typedef struct _iobuf { int level; unsigned flags; char fd; unsigned char *buffer, *curp; } FILE;
typedef long fpos_t;
/* Negative, so it can't equal a byte returned as an unsigned value in an int. */
#define EOF (-1)
#define BUFSIZ 512
#define SEEK_SET 0
#define SEEK_CUR 1
#define SEEK_END 2
/* Declared without a size; the three standard streams below are the addresses of its first three
   elements. */
extern FILE _streams[];
#define stdin (&_streams[0])
#define stdout (&_streams[1])
#define stderr (&_streams[2])
int printf(const char *format, ...);
int fprintf(FILE *stream, const char *format, ...);
int sprintf(char *buffer, const char *format, ...);
/* n is the whole size of the buffer, terminating NUL included. */
int snprintf(char *buffer, size_t n, const char *format, ...);
/* The v forms take a list the caller has already started with va_start. */
int vprintf(const char *format, va_list args);
int vfprintf(FILE *stream, const char *format, va_list args);
int vsprintf(char *buffer, const char *format, va_list args);
int scanf(const char *format, ...);
int fscanf(FILE *stream, const char *format, ...);
int sscanf(const char *buffer, const char *format, ...);
FILE *fopen(const char *path, const char *mode);
FILE *freopen(const char *path, const char *mode, FILE *stream);
int fclose(FILE *stream);
int fflush(FILE *stream);
size_t fread(void *ptr, size_t size, size_t n, FILE *stream);
size_t fwrite(const void *ptr, size_t size, size_t n, FILE *stream);
int fgetc(FILE *stream);
int fputc(int c, FILE *stream);
/* Stores at most n - 1 characters and a NUL, and keeps the newline when it fits. */
char *fgets(char *s, int n, FILE *stream);
int fputs(const char *s, FILE *stream);
int getc(FILE *stream);
int putc(int c, FILE *stream);
int getchar(void);
int putchar(int c);
char *gets(char *s);
int puts(const char *s);
int ungetc(int c, FILE *stream);
int fseek(FILE *stream, long offset, int whence);
long ftell(FILE *stream);
void rewind(FILE *stream);
int feof(FILE *stream);
int ferror(FILE *stream);
void clearerr(FILE *stream);
void perror(const char *s);
int remove(const char *path);
int rename(const char *from, const char *to);
void setbuf(FILE *stream, char *buf);
int setvbuf(FILE *stream, char *buf, int mode, size_t size);
#endif
