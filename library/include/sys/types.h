/* sys/types.h - the types of the file system interfaces. */
#ifndef _NK_SYS_TYPES_H
#define _NK_SYS_TYPES_H

#ifndef _NK_SIZE_T
#define _NK_SIZE_T
/* Each type has its own guard, shared with headers such as sys/stat.h and time.h, so they can be
   included in any order without repeating a typedef. */
typedef unsigned size_t;
#endif

#ifndef _NK_TIME_T
#define _NK_TIME_T
typedef long time_t;
#endif

#ifndef _NK_DEV_T
#define _NK_DEV_T
typedef short dev_t;
#endif

#ifndef _NK_INO_T
#define _NK_INO_T
typedef unsigned short ino_t;
#endif

#ifndef _NK_MODE_T
#define _NK_MODE_T
typedef unsigned short mode_t;
#endif

#ifndef _NK_OFF_T
#define _NK_OFF_T
typedef long off_t;
#endif

#endif
