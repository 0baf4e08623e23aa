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
//   2          -M                       byte & 8   checking run
//   3          -E -M1                   set        -J<dir>/ch.jsonl
//                                       byte & 16  checking run
//                                       set        -wext (the extended checks)
//
// The finding channel file is removed after each input.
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
#include "tests/fuzz/fuzz_support.h"

using namespace pass1;

namespace {

std::string work_dir;     // private temporary directory
std::string source_path;  // work_dir + "/t.c"
std::string header_path;  // work_dir + "/t.h", the same bytes
std::string include_option;
std::string channel_path;  // work_dir + "/ch.jsonl"

void remove_work_dir() {
    unlink(channel_path.c_str());
    unlink(source_path.c_str());
    unlink(header_path.c_str());
    rmdir(work_dir.c_str());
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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // A lower-case name: an exact match spares the case-insensitive search
    // of /tmp on every #include.
    work_dir = make_fuzz_dir("pass1");
    source_path = work_dir + "/t.c";
    header_path = work_dir + "/t.h";
    include_option = "-I" + work_dir;
    channel_path = work_dir + "/ch.jsonl";
    std::atexit(remove_work_dir);
    isolate_fuzz_process();
    default_close_fd_mask(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int fds_before = open_fd_count();
    std::string bytes(reinterpret_cast<const char*>(data), size);
    write_fuzz_file(source_path, bytes);
    write_fuzz_file(header_path, bytes);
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
    if (pick & 8) check.push_back("-J" + channel_path);
    if (pick & 16) check.push_back("-wext");
    run_pass1(preprocess);
    run_pass1(check);
    unlink(channel_path.c_str());

    // Files a fatal exit left open on the include stack are closed here,
    // as the next run would close them.
    reset_pass1_state();
    if (open_fd_count() != fds_before) std::abort();
    return 0;
}
