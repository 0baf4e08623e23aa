/* setjmp.h - non-local jumps.  A jmp_buf holds the registers that
   setjmp saves: SP, SS, flags, CS, IP, BP, DI, ES, SI and DS. */
#ifndef _NK_SETJMP_H
#define _NK_SETJMP_H

typedef unsigned jmp_buf[10];

int setjmp(jmp_buf __env);
void longjmp(jmp_buf __env, int __value);

#endif
