/* bios.h - BIOS services: serial ports, disks, equipment, keyboard,
   memory size, printer and the time of day, in Turbo C's form (bios...,
   __TURBOC__) and in the Microsoft library's (_bios_..., _MSC_VER and
   __WATCOMC__, and __TURBOC__ from 0x0297).  Without a compiler macro it
   declares nothing. */
#ifndef _NK_BIOS_H
#define _NK_BIOS_H

#if defined(__TURBOC__)
int bioscom(int __cmd, char __byte, int __port);
int biosdisk(int __cmd, int __drive, int __head, int __track, int __sector,
             int __nsects, void *__buffer);
int biosequip(void);
int bioskey(int __cmd);
int biosmemory(void);
int biosprint(int __cmd, int __byte, int __port);
long biostime(int __cmd, long __newtime);
#endif

#if defined(_MSC_VER) || defined(__WATCOMC__) || (defined(__TURBOC__) && __TURBOC__ >= 0x0297)
struct diskinfo_t {
    unsigned drive;
    unsigned head;
    unsigned track;
    unsigned sector;
    unsigned nsectors;
    void far *buffer;
};

unsigned _bios_disk(unsigned __service, struct diskinfo_t *__info);
unsigned _bios_equiplist(void);
unsigned _bios_keybrd(unsigned __service);
unsigned _bios_memsize(void);
unsigned _bios_printer(unsigned __service, unsigned __port, unsigned __data);
unsigned _bios_serialcom(unsigned __service, unsigned __port, unsigned __data);
unsigned _bios_timeofday(unsigned __service, long *__ticks);

/* Services of _bios_disk. */
#define _DISK_RESET   0
#define _DISK_STATUS  1
#define _DISK_READ    2
#define _DISK_WRITE   3
#define _DISK_VERIFY  4
#define _DISK_FORMAT  5

/* Services of _bios_keybrd. */
#define _KEYBRD_READ        0
#define _KEYBRD_READY       1
#define _KEYBRD_SHIFTSTATUS 2
#define _NKEYBRD_READ        0x10
#define _NKEYBRD_READY       0x11
#define _NKEYBRD_SHIFTSTATUS 0x12

/* Services of _bios_printer. */
#define _PRINTER_WRITE  0
#define _PRINTER_INIT   1
#define _PRINTER_STATUS 2

/* Services and settings of _bios_serialcom. */
#define _COM_INIT     0
#define _COM_SEND     1
#define _COM_RECEIVE  2
#define _COM_STATUS   3
#define _COM_CHR7     0x02
#define _COM_CHR8     0x03
#define _COM_STOP1    0x00
#define _COM_STOP2    0x04
#define _COM_NOPARITY 0x00
#define _COM_ODDPARITY 0x08
#define _COM_EVENPARITY 0x18
#define _COM_110      0x00
#define _COM_150      0x20
#define _COM_300      0x40
#define _COM_600      0x60
#define _COM_1200     0x80
#define _COM_2400     0xA0
#define _COM_4800     0xC0
#define _COM_9600     0xE0

/* Services of _bios_timeofday. */
#define _TIME_GETCLOCK 0
#define _TIME_SETCLOCK 1
#endif

#endif
