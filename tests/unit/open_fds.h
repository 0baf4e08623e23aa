// The number of file descriptors this process has open: repeated in-process
// runs compare it before and after to find a descriptor a run left open.
#pragma once
#include <dirent.h>

inline int open_fd_count() {
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return -1;
    int count = 0;
    while (dirent* e = readdir(dir))
        if (e->d_name[0] != '.') count++;
    closedir(dir);
    return count;
}
