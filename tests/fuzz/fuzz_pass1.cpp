// libFuzzer target: arbitrary bytes as pass1's main source file.
//
// Each input is written to t.c in a private temporary directory and run
// through pass1 twice in this process, first preprocessing only, then as a
// checking run:
//
//   pass1 ~conf~ 1 <dir>/t.c -I<dir> -E ...    pass1 ~conf~ 1 <dir>/t.c -I<dir> ...
//
// The same bytes are also t.h in that directory, so that `#include "t.h"`
// or `#include <t.c>` reads the input again (as a header, or nested until
// the include stack is full).
//
// The first input byte also picks options, so that the dependency list and
// the memory statistics get their share (the byte stays part of the source):
//
//   byte & 3   preprocessing run        byte & 4   both runs
//   0          -E                       set        -X
//   1          -E -M
//   2          -M
//   3          -E -M1
//
// A run ends by returning from pass1_main or through process_exit, whose
// run_end is caught here.  What counts as a bug (abort(), so libFuzzer keeps the
// input): an exit code outside pass1's table or one these arguments cannot
// give (169), a heap error other than running out of memory (corruption or
// a bad release, which pass1 reports as internal error 166), and a file
// descriptor left open or closed that was not pass1's.  Sanitizer reports
// and timeouts are libFuzzer's own.
//
// Standard input reads /dev/null; standard output and error (pass1's -E
// text and diagnostics) go to /dev/null through libFuzzer's -close_fd_mask=3,
// which the target adds to the flags unless one is given, so that libFuzzer
// and the sanitizers still report on the real standard error.  Give
// -close_fd_mask=0 to see pass1's output when replaying one input.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/heap.h"
#include "common/process_exit.h"
#include "pass1/driver/run_sequence.h"
#include "pass1/driver/state_reset.h"

using namespace pass1;

namespace {

std::string work_dir;     // private temporary directory
std::string source_path;  // work_dir + "/t.c"
std::string header_path;  // work_dir + "/t.h", the same bytes
std::string include_option;

void remove_work_dir() {
    unlink(source_path.c_str());
    unlink(header_path.c_str());
    rmdir(work_dir.c_str());
}

void set_up() {
    // A lower-case name: -I lower-cases its argument, and an exact match
    // spares the case-insensitive search of /tmp on every #include.
    for (int n = 0;; n++) {
        work_dir = "/tmp/nerak-fuzz-" + std::to_string(getpid()) + "-" + std::to_string(n);
        if (mkdir(work_dir.c_str(), 0700) == 0) break;
        if (n > 100) std::abort();
    }
    source_path = work_dir + "/t.c";
    header_path = work_dir + "/t.h";
    include_option = "-I" + work_dir;
    std::atexit(remove_work_dir);
    // The configuration search must not find the user's files.
    unsetenv("HOME");
    unsetenv("NERAK");
    // "#include </dev/stdin>" must not wait for a terminal.
    int null_fd = open("/dev/null", O_RDONLY);
    if (null_fd < 0) std::abort();
    dup2(null_fd, 0);
    close(null_fd);
}

void write_file(const std::string& path, const uint8_t* data, size_t size) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) std::abort();
    for (size_t done = 0; done < size;) {
        ssize_t n = write(fd, data + done, size - done);
        if (n <= 0) std::abort();
        done += size_t(n);
    }
    close(fd);
}

bool exit_code_expected(int code) {
    switch (code) {
    case 0: case 1: case 12: case 166: case 167: case 168: case 170:
        return true;
    default:
        return false;  // 169 needs bad arguments; anything else is not pass1's
    }
}

// One pass1 run; the exit code, whichever way the run ended.
int run_pass1(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int code = exit_code_of([&] { return pass1_main(int(args.size()), argv.data()); });
    if (code == 255) std::exit(0);  // Ctrl-C reached pass1's break handler: stop fuzzing
    if (!exit_code_expected(code)) std::abort();
    int heap_error = heap_fatal_error();
    if (heap_error != 0 && heap_error != heap_no_memory) std::abort();
    return code;
}

// Descriptors open in this process: a run that leaves one open (or closes
// one that was not its own) changes the count.
int open_fd_count() {
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) std::abort();
    int count = 0;
    while (dirent* e = readdir(dir))
        if (e->d_name[0] != '.') count++;
    closedir(dir);
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    set_up();
    bool mask_given = false;
    for (int i = 1; i < *argc; i++)
        if (std::strncmp((*argv)[i], "-close_fd_mask=", 15) == 0) mask_given = true;
    if (!mask_given) {
        // libFuzzer reads its flags after this returns.
        static std::vector<char*> args;
        static char mask_flag[] = "-close_fd_mask=3";
        args.assign(*argv, *argv + *argc);
        args.insert(args.begin() + 1, mask_flag);
        args.push_back(nullptr);
        *argc += 1;
        *argv = args.data();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int fds_before = open_fd_count();
    write_file(source_path, data, size);
    write_file(header_path, data, size);
    uint8_t pick = size ? data[0] : 0;
    static const char* const preprocess_options[4][2] = {
        {"-E", nullptr}, {"-E", "-M"}, {"-M", nullptr}, {"-E", "-M1"}};

    std::vector<std::string> preprocess = {"pass1", "~conf~", "1", source_path, include_option};
    for (const char* option : preprocess_options[pick & 3])
        if (option) preprocess.push_back(option);
    std::vector<std::string> check = {"pass1", "~conf~", "1", source_path, include_option};
    if (pick & 4) {
        preprocess.push_back("-X");
        check.push_back("-X");
    }
    run_pass1(preprocess);
    run_pass1(check);

    // Files a fatal exit left open on the include stack are closed here,
    // as the next run would close them.
    reset_pass1_state();
    if (open_fd_count() != fds_before) std::abort();
    return 0;
}
