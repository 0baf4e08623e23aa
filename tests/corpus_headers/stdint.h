#ifndef _STDINT_H
#define _STDINT_H
typedef signed char int8_t;
typedef unsigned char uint8_t;
typedef int int16_t;
typedef unsigned int uint16_t;
typedef long int32_t;
typedef unsigned long uint32_t;
/* No 64-bit type on DOS: the widest one stands in. */
typedef long int64_t;
typedef unsigned long uint64_t;
typedef int intptr_t;
typedef unsigned int uintptr_t;
#endif
