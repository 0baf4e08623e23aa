/* process.h - starting and ending processes.  The spawn functions run a
   child program (P_WAIT) or replace the running one (P_OVERLAY); the exec
   functions always replace it.  The letters after the name say how the
   arguments come: l a list ending in a null pointer, v an array, p the
   program is searched on PATH, e an environment follows.  _cexit and
   _c_exit are the Microsoft library's (_MSC_VER), Watcom's (__WATCOMC__)
   and Borland's from Borland C++ 2.0 (__TURBOC__ 0x0297) on. */
#ifndef _NK_PROCESS_H
#define _NK_PROCESS_H

#define P_WAIT    0
#define P_NOWAIT  1
#define P_OVERLAY 2

void abort(void);
void exit(int __status);
void _exit(int __status);
int system(const char *__command);
unsigned getpid(void);
#if defined(_MSC_VER) || defined(__WATCOMC__) || (defined(__TURBOC__) && __TURBOC__ >= 0x0297)
void _cexit(void);
void _c_exit(void);
#endif

int execl(const char *__path, const char *__arg0, ...);
int execle(const char *__path, const char *__arg0, ...);
int execlp(const char *__path, const char *__arg0, ...);
int execlpe(const char *__path, const char *__arg0, ...);
int execv(const char *__path, char *__argv[]);
int execve(const char *__path, char *__argv[], char *__env[]);
int execvp(const char *__path, char *__argv[]);
int execvpe(const char *__path, char *__argv[], char *__env[]);

int spawnl(int __mode, const char *__path, const char *__arg0, ...);
int spawnle(int __mode, const char *__path, const char *__arg0, ...);
int spawnlp(int __mode, const char *__path, const char *__arg0, ...);
int spawnlpe(int __mode, const char *__path, const char *__arg0, ...);
int spawnv(int __mode, const char *__path, char *__argv[]);
int spawnve(int __mode, const char *__path, char *__argv[], char *__env[]);
int spawnvp(int __mode, const char *__path, char *__argv[]);
int spawnvpe(int __mode, const char *__path, char *__argv[], char *__env[]);

#endif
