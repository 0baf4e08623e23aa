/*
 * Register records, far-pointer macros and the declarations for software interrupts, direct memory
 * access, interrupt vectors and delays. Callers load a register union, pass it to an interrupt
 * call and read the results from the output union.
 */
#ifndef _DOS_H
#define _DOS_H
struct WORDREGS { unsigned int ax, bx, cx, dx, si, di, cflag, flags; };
struct BYTEREGS { unsigned char al, ah, bl, bh, cl, ch, dl, dh; };
union REGS { struct WORDREGS x; struct BYTEREGS h; };
struct SREGS { unsigned int es, cs, ss, ds; };
struct REGPACK { unsigned r_ax, r_bx, r_cx, r_dx, r_bp, r_si, r_di, r_ds, r_es, r_flags; };
/* The segment goes into the high 16 bits: MK_FP(0xB800, 0) is 0xB8000000, from which FP_SEG
   recovers 0xB800. */
#define MK_FP(seg, ofs) ((void far *)(((unsigned long)(seg) << 16) | (unsigned)(ofs)))
#define FP_SEG(fp) ((unsigned)((unsigned long)(void far *)(fp) >> 16))
/* The cast to a 16-bit unsigned drops the segment half. */
#define FP_OFF(fp) ((unsigned)(fp))
extern int _doserrno;
int int86(int n, union REGS *in, union REGS *out);
int int86x(int n, union REGS *in, union REGS *out, struct SREGS *s);
int intdos(union REGS *in, union REGS *out);
int intdosx(union REGS *in, union REGS *out, struct SREGS *s);
void intr(int n, struct REGPACK *r);
void segread(struct SREGS *s);
void geninterrupt(int n);
void disable(void);
void enable(void);
unsigned char peekb(unsigned seg, unsigned off);
int peek(unsigned seg, unsigned off);
void pokeb(unsigned seg, unsigned off, char value);
void poke(unsigned seg, unsigned off, int value);
void interrupt (far *getvect(int n))();
void setvect(int n, void interrupt (far *isr)());
void delay(unsigned ms);
void sleep(unsigned seconds);
#endif
