// Shared set-up of the fuzz targets (see fuzz_support.h).
#include "tests/fuzz/fuzz_support.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
// Empty until make_fuzz_dir succeeds; holds no trailing slash.
std::string work_dir;
}

std::string make_fuzz_dir(const char* tag) {
    for (int n = 0; n < 100; n++) {
        char suffix[32];
        // Pid 1234 with n 0 gives "-0001234-00".
        std::snprintf(suffix, sizeof suffix, "-%07d-%02d", int(getpid()), n);
        std::string dir = std::string("/tmp/nerak-fuzz-") + tag + suffix;
        // mkdir fails on a name that already exists, so the loop moves on to the next n and aborts
        // after 100 failures.
        if (mkdir(dir.c_str(), 0700) == 0) return work_dir = dir;
    }
    std::abort();
}

const std::string& fuzz_work_dir() { return work_dir; }

void isolate_fuzz_process() {
    unsetenv("HOME");
    unsetenv("NERAK");
    // "#include </dev/stdin>" must not wait for a terminal.
    int null_fd = open("/dev/null", O_RDONLY);
    if (null_fd < 0) std::abort();
    dup2(null_fd, 0);
    close(null_fd);
}

void default_close_fd_mask(int* argc, char*** argv) {
    for (int i = 1; i < *argc; i++)
        if (std::strncmp((*argv)[i], "-close_fd_mask=", 15) == 0) return;
    // libFuzzer reads its flags after the initializer returns.
    static std::vector<char*> args;
    // Static, like args, because *argv still points at both after this function returns.
    static char mask_flag[] = "-close_fd_mask=3";
    args.assign(*argv, *argv + *argc);
    // Goes in right behind the program name: {prog, corpus} becomes {prog, -close_fd_mask=3,
    // corpus}, and the count rises from 2 to 3.
    args.insert(args.begin() + 1, mask_flag);
    args.push_back(nullptr);
    *argc += 1;
    *argv = args.data();
}

void write_fuzz_file(const std::string& path, const std::string& bytes) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) std::abort();
    // write may take fewer bytes than asked, so each pass resumes at done. Empty input skips the
    // loop and leaves an empty file.
    for (size_t done = 0; done < bytes.size();) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) std::abort();
        done += size_t(n);
    }
    close(fd);
}

int open_fd_count() {
    // The descriptor opendir holds is counted too, equally in each call, so two counts can still
    // be compared.
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) std::abort();
    int count = 0;
    while (dirent* e = readdir(dir))
        if (e->d_name[0] != '.') count++;
    closedir(dir);
    return count;
}
