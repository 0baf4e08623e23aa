// fuzz_replay: a fuzz target's entry point run over files in this process,
// without libFuzzer, so that ctest replays the committed corpus and the
// inputs fuzzing found in the build and under the sanitizers.  In-process
// faults (a descriptor left open, state a run did not reset) show only
// here: a separate process per input could not see them.
//
//     fuzz_replay_<target> FILE_OR_DIR...
//
// Each file, and each file of each directory in name order, is one input.
// The programs' standard output and error go to /dev/null meanwhile; the
// target aborts on a fault, and sanitizer reports go to the real standard
// error.  Exit 0 after the last input, 2 when an input cannot be read or
// there was none.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Present in sanitizer builds only.
extern "C" void __sanitizer_set_report_fd(void* fd) __attribute__((weak));

namespace {

bool read_file(const std::string& path, std::string* bytes) {
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    bytes->clear();
    char buffer[65536];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) bytes->append(buffer, size_t(n));
    close(fd);
    return n == 0;
}

void add_inputs(const std::string& path, std::vector<std::string>* inputs) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::vector<std::string> names;
        if (DIR* dir = opendir(path.c_str())) {
            while (dirent* e = readdir(dir))
                if (e->d_name[0] != '.') names.push_back(path + "/" + e->d_name);
            closedir(dir);
        }
        std::sort(names.begin(), names.end());
        inputs->insert(inputs->end(), names.begin(), names.end());
    } else {
        inputs->push_back(path);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; i++) add_inputs(argv[i], &inputs);
    if (inputs.empty()) {
        std::fprintf(stderr, "fuzz_replay: no inputs\n");
        return 2;
    }
    char* no_args[] = {argv[0], nullptr};
    int init_argc = 1;
    char** init_argv = no_args;
    LLVMFuzzerInitialize(&init_argc, &init_argv);

    int saved_err = dup(2);
    int null_fd = open("/dev/null", O_WRONLY);
    if (saved_err < 0 || null_fd < 0) return 2;
    if (__sanitizer_set_report_fd) __sanitizer_set_report_fd(reinterpret_cast<void*>(intptr_t(saved_err)));
    FILE* report = fdopen(saved_err, "w");
    for (const std::string& path : inputs) {
        std::string bytes;
        if (!read_file(path, &bytes)) {
            std::fprintf(report, "fuzz_replay: cannot read %s\n", path.c_str());
            return 2;
        }
        // Named first, so that the input of an abort is known.
        std::fprintf(report, "%s\n", path.c_str());
        std::fflush(report);
        dup2(null_fd, 1);
        dup2(null_fd, 2);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::fprintf(report, "%zu inputs replayed\n", inputs.size());
    return 0;
}
