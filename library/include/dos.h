/* dos.h - DOS and BIOS services: register structures for software
   interrupts, far-pointer helpers, and the DOS calls of each compiler's
   library.  What is declared follows the compiler the program names:
   __TURBOC__ (Turbo C; Borland C++ defines it too), __WATCOMC__ or
   _MSC_VER.  Without any of them only what every family's dos.h has is
   declared: the register structures, the int86 and intdos calls, segread,
   bdos, FP_SEG and FP_OFF.  The _dos_ calls, their structures and the _A_
   attributes are the Microsoft library's; Watcom has them, and Borland from
   Borland C++ 2.0 (__TURBOC__ 0x0297) on. */
#ifndef _NK_DOS_H
#define _NK_DOS_H

#ifndef _NK_SIZE_T
#define _NK_SIZE_T
typedef unsigned size_t;
#endif

/* Registers for int86, intdos and their x forms.  Watcom's <i86.h> holds
   the same structures, with the word registers also as .w. */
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

int intdos(union REGS *__in, union REGS *__out);
int intdosx(union REGS *__in, union REGS *__out, struct SREGS *__seg);
int bdos(int __func, unsigned __dx, unsigned __al);

/* Far pointers: a segment and an offset in one 32-bit value.  The
   Microsoft library's FP_SEG and FP_OFF name the halves of the pointer
   object itself, so that they may be assigned. */
#if defined(_MSC_VER)
#define FP_SEG(fp) (*((unsigned *)&(fp) + 1))
#define FP_OFF(fp) (*((unsigned *)&(fp)))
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
#if (defined(__TURBOC__) && __TURBOC__ >= 0x0297) || (defined(_MSC_VER) && _MSC_VER >= 700)
#define _MK_FP(seg, ofs) ((void far *)(((unsigned long)(seg) << 16) | (unsigned)(ofs)))
#define _FP_SEG(fp) FP_SEG(fp)
#define _FP_OFF(fp) FP_OFF(fp)
#endif

#if defined(__WATCOMC__)
/* The rest of Watcom's <i86.h>, which its dos.h includes. */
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

#if defined(__TURBOC__)
/* Registers for intr. */
struct REGPACK {
    unsigned r_ax, r_bx, r_cx, r_dx;
    unsigned r_bp, r_si, r_di, r_ds, r_es, r_flags;
};

/* Bits of the flags word. */
#define FA_CARRY    0x01
#define FA_PARITY   0x04
#define FA_AUX      0x10
#define FA_ZERO     0x40
#define FA_SIGN     0x80
#define FA_OVERFLOW 0x800

/* File attributes, as in <dir.h>. */
#ifndef _NK_FA_ATTRIBUTES
#define _NK_FA_ATTRIBUTES
#define FA_NORMAL 0x00
#define FA_RDONLY 0x01
#define FA_HIDDEN 0x02
#define FA_SYSTEM 0x04
#define FA_LABEL  0x08
#define FA_DIREC  0x10
#define FA_ARCH   0x20
#endif

void intr(int __intno, struct REGPACK *__regs);
int bdosptr(int __func, void *__arg, unsigned __al);
void geninterrupt(int __intno);

/* Memory and ports. */
int peek(unsigned __seg, unsigned __ofs);
char peekb(unsigned __seg, unsigned __ofs);
void poke(unsigned __seg, unsigned __ofs, int __value);
void pokeb(unsigned __seg, unsigned __ofs, char __value);
int inp(unsigned __port);
unsigned inpw(unsigned __port);
int inport(int __port);
unsigned char inportb(int __port);
int outp(unsigned __port, int __value);
unsigned outpw(unsigned __port, unsigned __value);
void outport(int __port, int __value);
void outportb(int __port, unsigned char __value);

/* Interrupt vectors and processor control. */
void interrupt (far *getvect(int __intno))();
void setvect(int __intno, void interrupt (far *__isr)());
void disable(void);
void enable(void);

/* Program control. */
extern unsigned _psp;
extern unsigned char _osmajor;
extern unsigned char _osminor;
extern unsigned _version;
extern unsigned _heaplen;
extern unsigned _stklen;
extern char **environ;

void keep(unsigned char __status, unsigned __paragraphs);
unsigned getpsp(void);
int ctrlbrk(int (*__handler)(void));
int getcbrk(void);
int setcbrk(int __value);
int getverify(void);
void setverify(int __value);
void delay(unsigned __milliseconds);
void sleep(unsigned __seconds);
void sound(unsigned __frequency);
void nosound(void);

/* Critical-error handling. */
void harderr(int (*__handler)(int __errval, int __ax, int __bp, int __si));
void hardresume(int __axret);
void hardretn(int __retn);

/* Extended error information. */
struct DOSERROR {
    int de_exterror;
    char de_class;
    char de_action;
    char de_locus;
};
int dosexterr(struct DOSERROR *__e);

/* DOS memory blocks, in paragraphs of 16 bytes. */
int allocmem(unsigned __paragraphs, unsigned *__seg);
int freemem(unsigned __seg);
int setblock(unsigned __seg, unsigned __paragraphs);

/* Date and time. */
struct date {
    int da_year;
    char da_day;
    char da_mon;
};

struct time {
    unsigned char ti_min;
    unsigned char ti_hour;
    unsigned char ti_hund;
    unsigned char ti_sec;
};

void getdate(struct date *__d);
void setdate(struct date *__d);
void gettime(struct time *__t);
void settime(struct time *__t);
long dostounix(struct date *__d, struct time *__t);
void unixtodos(long __time, struct date *__d, struct time *__t);

/* Disks. */
struct dfree {
    unsigned df_avail;
    unsigned df_total;
    unsigned df_bsec;
    unsigned df_sclus;
};

struct fatinfo {
    char fi_sclus;
    char fi_fatid;
    unsigned fi_nclus;
    int fi_bysec;
};

int absread(int __drive, int __nsects, long __lsect, void *__buffer);
int abswrite(int __drive, int __nsects, long __lsect, void *__buffer);
void getdfree(unsigned char __drive, struct dfree *__df);
void getfat(unsigned char __drive, struct fatinfo *__fi);
void getfatd(struct fatinfo *__fi);
char far *getdta(void);
void setdta(char far *__dta);

/* File control blocks. */
struct fcb {
    char fcb_drive;
    char fcb_name[8], fcb_ext[3];
    short fcb_curblk, fcb_recsize;
    long fcb_filsize;
    short fcb_date;
    char fcb_resv[10], fcb_currec;
    long fcb_random;
};

struct xfcb {
    char xfcb_flag;
    char xfcb_resv[5];
    char xfcb_attr;
    struct fcb xfcb_fcb;
};

char *parsfnm(const char *__cmdline, struct fcb *__fcb, int __option);
int randbrd(struct fcb *__fcb, int __count);
int randbwr(struct fcb *__fcb, int __count);

/* Country information: struct country up to Turbo C 2, struct COUNTRY
   from Turbo C++ on. */
#if __TURBOC__ >= 0x0295
#define _NK_COUNTRY COUNTRY
#else
#define _NK_COUNTRY country
#endif
struct _NK_COUNTRY {
    int co_date;
    char co_curr[5];
    char co_thsep[2];
    char co_desep[2];
    char co_dtsep[2];
    char co_tmsep[2];
    char co_currstyle;
    char co_digits;
    char co_time;
    long co_case;
    char co_dasep[2];
    char co_fill[10];
};
struct _NK_COUNTRY *country(int __code, struct _NK_COUNTRY *__info);
#undef _NK_COUNTRY
#endif

#if defined(_MSC_VER) || defined(__WATCOMC__)
extern unsigned _psp;
extern unsigned char _osmajor;
extern unsigned char _osminor;

/* Extended error information. */
struct DOSERROR {
    int exterror;
#if defined(__WATCOMC__)
    char errclass;
#else
    char class;
#endif
    char action;
    char locus;
};
int dosexterr(struct DOSERROR *__e);
#endif

/* The Microsoft library's DOS calls. */
#if defined(_MSC_VER) || defined(__WATCOMC__) || (defined(__TURBOC__) && __TURBOC__ >= 0x0297)
#define _A_NORMAL 0x00
#define _A_RDONLY 0x01
#define _A_HIDDEN 0x02
#define _A_SYSTEM 0x04
#define _A_VOLID  0x08
#define _A_SUBDIR 0x10
#define _A_ARCH   0x20

struct find_t {
    char reserved[21];
    char attrib;
#if defined(__WATCOMC__)
    unsigned short wr_time;
    unsigned short wr_date;
#else
    unsigned wr_time;
    unsigned wr_date;
#endif
    long size;
    char name[13];
};

struct dosdate_t {
    unsigned char day;
    unsigned char month;
    unsigned int year;
    unsigned char dayofweek;
};

struct dostime_t {
    unsigned char hour;
    unsigned char minute;
    unsigned char second;
    unsigned char hsecond;
};

struct diskfree_t {
    unsigned total_clusters;
    unsigned avail_clusters;
    unsigned sectors_per_cluster;
    unsigned bytes_per_sector;
};

#if !defined(__WATCOMC__)
void _disable(void);
void _enable(void);
#endif
void interrupt (far *_dos_getvect(unsigned __intno))();
void _dos_setvect(unsigned __intno, void interrupt (far *__isr)());
void _chain_intr(void interrupt (far *__isr)());
void _dos_keep(unsigned char __status, unsigned __paragraphs);

void _harderr(void (far *__handler)(unsigned __deverr, unsigned __errcode,
                                    unsigned far *__devhdr));
void _hardresume(int __result);
void _hardretn(int __error);

#define _HARDERR_IGNORE 0
#define _HARDERR_RETRY  1
#define _HARDERR_ABORT  2
#define _HARDERR_FAIL   3

unsigned _dos_allocmem(unsigned __paragraphs, unsigned *__seg);
unsigned _dos_freemem(unsigned __seg);
unsigned _dos_setblock(unsigned __paragraphs, unsigned __seg, unsigned *__max);

void _dos_getdate(struct dosdate_t *__d);
unsigned _dos_setdate(struct dosdate_t *__d);
void _dos_gettime(struct dostime_t *__t);
unsigned _dos_settime(struct dostime_t *__t);

unsigned _dos_getdiskfree(unsigned __drive, struct diskfree_t *__df);
void _dos_getdrive(unsigned *__drive);
void _dos_setdrive(unsigned __drive, unsigned *__ndrives);

unsigned _dos_close(int __handle);
unsigned _dos_commit(int __handle);
unsigned _dos_creat(const char *__path, unsigned __attrib, int *__handle);
unsigned _dos_creatnew(const char *__path, unsigned __attrib, int *__handle);
unsigned _dos_findfirst(const char *__path, unsigned __attrib, struct find_t *__f);
unsigned _dos_findnext(struct find_t *__f);
unsigned _dos_getfileattr(const char *__path, unsigned *__attrib);
unsigned _dos_setfileattr(const char *__path, unsigned __attrib);
#if defined(__WATCOMC__) && __WATCOMC__ < 1280
unsigned _dos_getftime(int __handle, unsigned short *__date, unsigned short *__time);
#else
unsigned _dos_getftime(int __handle, unsigned *__date, unsigned *__time);
#endif
unsigned _dos_setftime(int __handle, unsigned __date, unsigned __time);
unsigned _dos_open(const char *__path, unsigned __mode, int *__handle);
unsigned _dos_read(int __handle, void far *__buf, unsigned __n, unsigned *__got);
unsigned _dos_write(int __handle, const void far *__buf, unsigned __n, unsigned *__put);
#if defined(__WATCOMC__)
unsigned _dos_findclose(struct find_t *__f);
#endif
#endif

#endif
