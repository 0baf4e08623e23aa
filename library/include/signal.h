/* signal.h - signal handling. */
#ifndef _NK_SIGNAL_H
#define _NK_SIGNAL_H

typedef int sig_atomic_t;

#define SIG_DFL ((void (*)(int))0)
#define SIG_IGN ((void (*)(int))1)
#define SIG_ERR ((void (*)(int))-1)

#define SIGINT  2
#define SIGILL  4
#define SIGFPE  8
#define SIGSEGV 11
#define SIGTERM 15
#define SIGABRT 22

/* Both the argument and the result are handler pointers, so the result can be compared with
   SIG_ERR without a cast. */
void (*signal(int __sig, void (*__handler)(int)))(int);
int raise(int __sig);

#endif
