/* share.h - file sharing modes for sopen. */
#ifndef _NK_SHARE_H
#define _NK_SHARE_H

#define SH_COMPAT   0x0000
#define SH_DENYRW   0x0010
#define SH_DENYWR   0x0020
#define SH_DENYRD   0x0030
#define SH_DENYNONE 0x0040
#define SH_DENYNO   SH_DENYNONE

#endif
