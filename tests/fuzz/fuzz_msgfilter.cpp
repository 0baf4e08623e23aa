// libFuzzer target: arbitrary bytes as msgfilter's input.
//
// Each input is written to a file in a private temporary directory, which
// msgfilter reads in this process, writing its record stream to standard
// output (/dev/null through -close_fd_mask=3, as for fuzz_pass1; the
// replay compares it).
// What counts as a bug (abort()): an exit code other than 0, and a file
// descriptor left open or closed; sanitizer reports are libFuzzer's own.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "msgfilter/msgfilter.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

std::string work_dir;
std::string input_path;

void remove_work_dir() {
    unlink(input_path.c_str());
    rmdir(work_dir.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    work_dir = make_fuzz_dir("msgfilter");
    input_path = work_dir + "/in.txt";
    std::atexit(remove_work_dir);
    isolate_fuzz_process();
    default_close_fd_mask(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int fds_before = open_fd_count();
    write_fuzz_file(input_path, std::string(reinterpret_cast<const char*>(data), size));
    int input = open(input_path.c_str(), O_RDONLY);
    if (input < 0) std::abort();
    int code = msgfilter_run(input, STDOUT_FILENO);
    close(input);
    if (code != 0) std::abort();
    if (open_fd_count() != fds_before) std::abort();
    return 0;
}
