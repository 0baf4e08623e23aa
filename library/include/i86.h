/* i86.h - Watcom's register structures and calls for software interrupts
   (int86, intr with union REGPACK), the INTR_ flag bits, far-pointer
   macros, and delay and sound.  Watcom's <dos.h> has the same.  Only
   __WATCOMC__ has this header; for any other compiler it declares
   nothing. */
#ifndef _NK_I86_H
#define _NK_I86_H

#if defined(__WATCOMC__)
#ifndef _NK_REGS
#define _NK_REGS
/* Watcom's word registers are unsigned short, the others' unsigned int:
   the same 16 bits, and unsigned int here for all, so that printing one
   with %x or %u, as DOS code does everywhere, is not taken for a short. */
struct WORDREGS {
    unsigned int ax, bx, cx, dx, si, di, cflag;
#if defined(__TURBOC__)
    unsigned int flags;
#endif
};

struct BYTEREGS {
    unsigned char al, ah, bl, bh, cl, ch, dl, dh;
};

union REGS {
    struct WORDREGS x;
#if defined(__WATCOMC__)
    struct WORDREGS w;
#endif
    struct BYTEREGS h;
};

struct SREGS {
    unsigned int es;
    unsigned int cs;
    unsigned int ss;
    unsigned int ds;
};

int int86(int __intno, union REGS *__in, union REGS *__out);
int int86x(int __intno, union REGS *__in, union REGS *__out, struct SREGS *__seg);
void segread(struct SREGS *__seg);
#endif

#ifndef FP_SEG
#define FP_SEG(fp) ((unsigned)((unsigned long)(fp) >> 16))
#endif
#ifndef FP_OFF
#define FP_OFF(fp) ((unsigned)((unsigned long)(fp) & 0xFFFFU))
#endif
#if defined(__TURBOC__) || defined(__WATCOMC__)
#ifndef MK_FP
#define MK_FP(seg, ofs) ((void far *)(((unsigned long)(seg) << 16) | (unsigned)(ofs)))
#endif
#endif
#ifndef _NK_I86_REST
#define _NK_I86_REST
struct REGPACKB {
    unsigned char al, ah, bl, bh, cl, ch, dl, dh;
};

struct REGPACKW {
    unsigned int ax, bx, cx, dx, bp, si, di, ds, es;
    unsigned int flags;
};

union REGPACK {
    struct REGPACKB h;
    struct REGPACKW w;
};

#define INTR_CF 0x0001
#define INTR_PF 0x0004
#define INTR_AF 0x0010
#define INTR_ZF 0x0040
#define INTR_SF 0x0080
#define INTR_TF 0x0100
#define INTR_IF 0x0200
#define INTR_DF 0x0400
#define INTR_OF 0x0800

void intr(int __intno, union REGPACK *__regs);
void delay(unsigned __milliseconds);
void sound(unsigned __frequency);
void nosound(void);
void _disable(void);
void _enable(void);
#endif
#endif

#endif
