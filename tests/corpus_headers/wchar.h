/*
 * Declares the wide-string length function, taking wchar_t from stddef.h.
 */
#ifndef _WCHAR_H
#define _WCHAR_H
#include <stddef.h>
size_t wcslen(const wchar_t *s);
#endif
