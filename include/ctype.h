/* ctype.h - character classification and case mapping.
   The classification functions take an int holding an unsigned char
   value or EOF.  They are plain functions, not table macros, so that a
   checked call sees the argument types as written. */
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

/* DOS compiler library extensions. */
int isascii(int __c);
int toascii(int __c);
int _tolower(int __c);
int _toupper(int __c);

#endif
