/*
 * Path size limits and the declarations for directory search, path splitting and merging, and
 * drive selection; findfirst fills the block that findnext then continues from.
 */
#ifndef _DIR_H
#define _DIR_H
#define MAXPATH 80
#define MAXDRIVE 3
#define MAXDIR 66
#define MAXFILE 9
#define MAXEXT 5
struct ffblk { char ff_reserved[21]; char ff_attrib; unsigned ff_ftime, ff_fdate; long ff_fsize; char ff_name[13]; };
int findfirst(const char *path, struct ffblk *block, int attrib);
int findnext(struct ffblk *block);
int fnsplit(const char *path, char *drive, char *dir, char *name, char *ext);
void fnmerge(char *path, const char *drive, const char *dir, const char *name, const char *ext);
int getdisk(void);
int setdisk(int drive);
#endif
