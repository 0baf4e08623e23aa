/*
 * Walks variable arguments with a char pointer that starts just past the last named parameter.
 */
#ifndef _STDARG_H
#define _STDARG_H
typedef char *va_list;
#define va_start(ap, last) ((ap) = (char *)&(last) + sizeof(last))
/* Advances ap first, then subtracts the same size to read the argument just passed. */
#define va_arg(ap, type) (*(type *)(((ap) += sizeof(type)) - sizeof(type)))
#define va_end(ap) ((void)0)
#endif
