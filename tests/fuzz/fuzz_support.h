// What the fuzz targets share: a private scratch directory, a process that
// reads no user files and no terminal, the default -close_fd_mask, input
// files, and the count of open descriptors a run must leave as it found.
#pragma once
#include <string>

// Makes /tmp/nerak-fuzz-<tag>-<pid>-<n> (lower case; the pid in 7 digits and
// n in 2, so that every process's name is as long) and returns its name.
std::string make_fuzz_dir(const char* tag);
// The name make_fuzz_dir returned last (empty before), which the replay
// makes alike in the output of runs in different processes.
const std::string& fuzz_work_dir();
// No configuration file of the user's is found; standard input is /dev/null.
void isolate_fuzz_process();
// Adds -close_fd_mask=3 to libFuzzer's flags unless a mask is given, so that
// the programs' output goes to /dev/null while libFuzzer still reports.
void default_close_fd_mask(int* argc, char*** argv);
// Writes the bytes to path (created or emptied); aborts on failure.
void write_fuzz_file(const std::string& path, const std::string& bytes);
// Descriptors open in this process.
int open_fd_count();
