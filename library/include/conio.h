/* conio.h - console input and output: direct keyboard reads, console
   output and port access, which every DOS library has; the text windows,
   colours and cursor control are Turbo C's and Borland C++'s
   (__TURBOC__). */
#ifndef _NK_CONIO_H
#define _NK_CONIO_H

/* Keyboard. */
int getch(void);
int getche(void);
int kbhit(void);
int ungetch(int __c);
char *cgets(char *__buf);
int cscanf(const char *__format, ...);

/* Console output. */
int putch(int __c);
int cputs(const char *__s);
int cprintf(const char *__format, ...);

/* Ports. */
int inp(unsigned __port);
unsigned inpw(unsigned __port);
int outp(unsigned __port, int __value);
unsigned outpw(unsigned __port, unsigned __value);

#if defined(__TURBOC__)
enum text_modes {
    LASTMODE = -1,
    BW40 = 0,
    C40,
    BW80,
    C80,
    MONO = 7,
    C4350 = 64
};

enum COLORS {
    BLACK,
    BLUE,
    GREEN,
    CYAN,
    RED,
    MAGENTA,
    BROWN,
    LIGHTGRAY,
    DARKGRAY,
    LIGHTBLUE,
    LIGHTGREEN,
    LIGHTCYAN,
    LIGHTRED,
    LIGHTMAGENTA,
    YELLOW,
    WHITE
};

#define BLINK 128

#define _NOCURSOR     0
#define _SOLIDCURSOR  1
#define _NORMALCURSOR 2

struct text_info {
    unsigned char winleft;
    unsigned char wintop;
    unsigned char winright;
    unsigned char winbottom;
    unsigned char attribute;
    unsigned char normattr;
    unsigned char currmode;
    unsigned char screenheight;
    unsigned char screenwidth;
    unsigned char curx;
    unsigned char cury;
};

extern int directvideo;
extern int _wscroll;

char *getpass(const char *__prompt);

/* Output in the current text window. */
void clreol(void);
void clrscr(void);
void delline(void);
void insline(void);
void gotoxy(int __x, int __y);
int wherex(void);
int wherey(void);
void window(int __left, int __top, int __right, int __bottom);

/* Attributes and modes. */
void highvideo(void);
void lowvideo(void);
void normvideo(void);
void textattr(int __attr);
void textbackground(int __color);
void textcolor(int __color);
void textmode(int __mode);
void gettextinfo(struct text_info *__info);
void _setcursortype(int __type);

/* Screen memory. */
int gettext(int __left, int __top, int __right, int __bottom, void *__dest);
int puttext(int __left, int __top, int __right, int __bottom, void *__src);
int movetext(int __left, int __top, int __right, int __bottom,
             int __destleft, int __desttop);
#endif

#endif
