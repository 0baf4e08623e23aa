// libFuzzer target: arbitrary bytes as pass2's record file.
//
// Each input but its first byte is written to r.rec in a private temporary
// directory and read by pass2 in this process.  The first byte picks the
// form and the options:
//
//   byte & 1    the lines are scrambled as pass1 writes them (every byte but
//               the LF, the mask position starting again after each empty
//               line), so that the fuzzer reaches the record parser; else
//               the bytes are the file as they are
//   byte & 6    0 none   2 -p   4 -p+   6 -p- -T
//   byte & 8    -Z
//   byte & 16   the same file is also read as a library (-l r.rec)
//   byte & 32   -u
//
// A run ends by returning or through process_exit, caught here.  What counts as a
// bug (abort(), so libFuzzer keeps the input): an exit code other than 0 and
// 1, a heap error other than running out of memory, and a file descriptor
// left open or closed that was not pass2's.  Standard output and error go
// to /dev/null through -close_fd_mask=3 as for fuzz_pass1.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/heap.h"
#include "common/process_exit.h"
#include "common/scramble.h"
#include "pass2/run.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

std::string work_dir;
std::string record_path;

void remove_work_dir() {
    unlink(record_path.c_str());
    rmdir(work_dir.c_str());
}

// The record file as pass1 would have scrambled it.
std::string scrambled(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    int position = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        size_t length = end - start;
        if (length > 0 && text[end - 1] == '\r') length--;
        if (length == 0)
            position = 0;  // an end-of-module line
        else
            scramble_bytes(text.data() + start, length, &position);
        start = end + 1;
    }
    return text;
}

int run_pass2(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int code = exit_code_of([&] { return pass2::pass2_main(int(args.size()), argv.data()); });
    if (code == 255) std::exit(0);  // interrupted: stop fuzzing
    if (code != 0 && code != 1) std::abort();
    int heap_error = heap_fatal_error();
    if (heap_error != 0 && heap_error != heap_no_memory) std::abort();
    return code;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    work_dir = make_fuzz_dir("pass2");
    record_path = work_dir + "/r.rec";
    std::atexit(remove_work_dir);
    isolate_fuzz_process();
    default_close_fd_mask(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int fds_before = open_fd_count();
    uint8_t pick = 0;
    if (size > 0) {
        pick = data[0];
        data++;
        size--;
    }
    if (pick & 1)
        write_fuzz_file(record_path, scrambled(data, size));
    else
        write_fuzz_file(record_path, std::string(reinterpret_cast<const char*>(data), size));

    std::vector<std::string> args = {"pass2", "~conf~", record_path};
    static const char* const proto_options[4][2] = {
        {nullptr, nullptr}, {"-p", nullptr}, {"-p+", nullptr}, {"-p-", "-T"}};
    for (const char* option : proto_options[(pick >> 1) & 3])
        if (option) args.push_back(option);
    if (pick & 8) args.push_back("-Z");
    if (pick & 16) args.push_back("-l" + record_path);
    if (pick & 32) args.push_back("-u");
    run_pass2(args);
    if (open_fd_count() != fds_before) std::abort();
    return 0;
}
