/* ctype.h - character classification and case mapping.
   The classification functions take an int holding an unsigned char
   value or EOF.  Each is a function and, as in the DOS libraries, a macro
   of the same name, whose parenthesised expansion lets `if isupper(c)`
   stand without parentheses of its own; the macro calls the function, so
   a checked call sees the argument types as written, and #undef leaves
   the function. */
#ifndef _NK_CTYPE_H
#define _NK_CTYPE_H

int isalnum(int __c);
int isalpha(int __c);
int iscntrl(int __c);
int isdigit(int __c);
int isgraph(int __c);
int islower(int __c);
int isprint(int __c);
int ispunct(int __c);
int isspace(int __c);
int isupper(int __c);
int isxdigit(int __c);
int tolower(int __c);
int toupper(int __c);

/* What every DOS library adds. */
int isascii(int __c);
int toascii(int __c);
int _tolower(int __c);
int _toupper(int __c);

#define isalnum(c)  (isalnum(c))
#define isalpha(c)  (isalpha(c))
#define iscntrl(c)  (iscntrl(c))
#define isdigit(c)  (isdigit(c))
#define isgraph(c)  (isgraph(c))
#define islower(c)  (islower(c))
#define isprint(c)  (isprint(c))
#define ispunct(c)  (ispunct(c))
#define isspace(c)  (isspace(c))
#define isupper(c)  (isupper(c))
#define isxdigit(c) (isxdigit(c))
#define isascii(c)  (isascii(c))
#define toascii(c)  (toascii(c))

#endif
