/* stdarg.h - variable argument lists.  Arguments lie on the stack one
   after the other, each taking a whole number of 16-bit words; a va_list
   points at the next one. */
#ifndef _NK_STDARG_H
#define _NK_STDARG_H

typedef char *va_list;

/* Stack bytes an argument of the type occupies. */
#define _VA_SIZE(type) ((sizeof(type) + 1U) & 0xFFFEU)

/* Through void *: the address of a const parameter keeps its const bits
   through any other cast. */
#define va_start(ap, last) ((void)((ap) = (va_list)(void *)&(last) + _VA_SIZE(last)))
#define va_arg(ap, type) (*(type *)(((ap) += _VA_SIZE(type)) - _VA_SIZE(type)))
#define va_end(ap) ((void)0)

#endif
