// fuzz_replay: a fuzz target's entry point run over files without
// libFuzzer, so that ctest replays the committed corpus and the inputs
// fuzzing found in the build and under the sanitizers.
//
//     fuzz_replay_<target> [--shard K/N] FILE_OR_DIR...
//     fuzz_replay_<target> --fresh INPUT OUT ERR    (one run, used by the above)
//
// Each file, and each file of each directory in name order, is one input;
// --shard K/N takes the K-th of every N of them (1 <= K <= N), so that
// ctest can spread a large corpus over several entries.
// Each input runs three times: twice in this process, one run right after
// the other, and once in a fresh process (this program run again with
// --fresh, which writes what the programs wrote to the files OUT and ERR).
// The three runs must write the same standard output and the same standard
// error, byte for byte, once what may differ between runs is made alike:
// the private directory's name (a fresh process has its own) and the date
// and time that __DATE__ and __TIME__ give.  Everything else is compared
// as written, the -X memory figures and "Available memory" too: a run
// starts on an emptied heap and zeroed pool counters, so they come out the
// same in every process, and a counter a run does not reset shows there.  State one run leaves to the
// next shows as a difference: between the two in-process runs when an
// input leaves it to itself, between the first of them and the fresh run
// when the input before left it.  The targets themselves abort on a
// descriptor left open, a heap error and an unexpected exit code.
//
// The programs' standard output and error go to capture files meanwhile;
// the target's aborts and sanitizer reports go to the real standard error.
// Exit 0 when every input gave the same output three times, 1 when one did
// not (each difference is described), 2 when an input cannot be read, a
// fresh run cannot be started or ends abnormally, or there was no input.
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Present in sanitizer builds only.
extern "C" void __sanitizer_set_report_fd(void* fd) __attribute__((weak));

extern char** environ;

namespace {

bool read_fd(int fd, std::string* bytes) {
    bytes->clear();
    if (lseek(fd, 0, SEEK_SET) < 0 && errno != ESPIPE) return false;
    char buffer[65536];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) bytes->append(buffer, size_t(n));
    return n == 0;
}

bool read_file(const std::string& path, std::string* bytes) {
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    bool ok = read_fd(fd, bytes);
    close(fd);
    return ok;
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

// What one run wrote.
struct output {
    std::string out;
    std::string err;
};

// Replaces every occurrence of `from` in text by `to`.
void replace_all(std::string* text, const std::string& from, const char* to) {
    if (from.empty()) return;
    for (size_t at = text->find(from); at != std::string::npos; at = text->find(from, at))
        text->replace(at, from.size(), to), at += std::strlen(to);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// "Mmm dd yyyy" (__DATE__, the day padded with a blank) at text[at], quotes included.
bool date_at(const std::string& t, size_t at) {
    if (at + 13 > t.size() || t[at] != '"' || t[at + 12] != '"') return false;
    return is_letter(t[at + 1]) && is_letter(t[at + 2]) && is_letter(t[at + 3]) && t[at + 4] == ' ' &&
           (t[at + 5] == ' ' || is_digit(t[at + 5])) && is_digit(t[at + 6]) && t[at + 7] == ' ' &&
           is_digit(t[at + 8]) && is_digit(t[at + 9]) && is_digit(t[at + 10]) && is_digit(t[at + 11]);
}

// "hh:mm:ss" (__TIME__) at text[at], quotes included.
bool time_at(const std::string& t, size_t at) {
    if (at + 10 > t.size() || t[at] != '"' || t[at + 9] != '"') return false;
    return is_digit(t[at + 1]) && is_digit(t[at + 2]) && t[at + 3] == ':' && is_digit(t[at + 4]) &&
           is_digit(t[at + 5]) && t[at + 6] == ':' && is_digit(t[at + 7]) && is_digit(t[at + 8]);
}

// The text with what legitimately differs between runs made alike.  The
// private directory's name has the same length in every process, so the
// programs laid out their text alike around it; date and time are of fixed
// width.
std::string normalised(std::string text) {
    replace_all(&text, fuzz_work_dir(), "<dir>");
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (date_at(text, i)) {
            result += "\"<date>\"";
            i += 13;
        } else if (time_at(text, i)) {
            result += "\"<time>\"";
            i += 10;
        } else {
            result += text[i++];
        }
    }
    return result;
}

// Standard output and error of this process go to two capture files while
// the target runs one input; the real standard error stays at report.
struct capture {
    int out_fd;
    int err_fd;
    int null_fd;
};

void restore_null(const capture& c) {
    dup2(c.null_fd, 1);
    dup2(c.null_fd, 2);
}

output run_captured(const capture& c, const std::string& bytes) {
    for (int fd : {c.out_fd, c.err_fd}) {
        if (ftruncate(fd, 0) != 0 || lseek(fd, 0, SEEK_SET) != 0) std::abort();
    }
    dup2(c.out_fd, 1);
    dup2(c.err_fd, 2);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    restore_null(c);
    output o;
    if (!read_fd(c.out_fd, &o.out) || !read_fd(c.err_fd, &o.err)) std::abort();
    o.out = normalised(o.out);
    o.err = normalised(o.err);
    return o;
}

void write_all(int fd, const std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) std::abort();
        done += size_t(n);
    }
}

// Capture files: two unlinked temporary files, kept open for the whole replay.
int scratch_fd() {
    char name[] = "/tmp/nerak-replay-XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) std::abort();
    unlink(name);
    return fd;
}

// Points the sanitizers' reports at fd and returns a stream for the replay's own.
FILE* report_stream(int fd) {
    if (__sanitizer_set_report_fd) __sanitizer_set_report_fd(reinterpret_cast<void*>(intptr_t(fd)));
    return fdopen(fd, "w");
}

// --fresh INPUT OUT ERR: one run in this new process, its normalised output
// written to OUT and ERR.
int fresh_run(char** argv) {
    std::string bytes;
    if (!read_file(argv[2], &bytes)) return 2;
    char* no_args[] = {argv[0], nullptr};
    int init_argc = 1;
    char** init_argv = no_args;
    LLVMFuzzerInitialize(&init_argc, &init_argv);
    FILE* report = report_stream(dup(2));
    capture c{scratch_fd(), scratch_fd(), open("/dev/null", O_WRONLY)};
    if (!report || c.null_fd < 0) return 2;
    output o = run_captured(c, bytes);
    for (int i : {3, 4}) {
        int fd = open(argv[i], O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0) return 2;
        write_all(fd, i == 3 ? o.out : o.err);
        close(fd);
    }
    return 0;
}

// Runs this program with --fresh for one input; false when that run could
// not be had (the reason is on report).
bool run_fresh(const std::string& self, const std::string& input, const std::string& scratch,
               int report_fd, int null_fd, FILE* report, output* o) {
    std::string out_path = scratch + "/out", err_path = scratch + "/err";
    std::vector<std::string> args = {self, "--fresh", input, out_path, err_path};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, null_fd, 1);
    posix_spawn_file_actions_adddup2(&actions, report_fd, 2);
    pid_t pid;
    int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(report, "fuzz_replay: cannot run %s: %s\n", self.c_str(), std::strerror(spawned));
        return false;
    }
    int status;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(report, "fuzz_replay: the fresh run of %s ended with %s %d\n", input.c_str(),
                     WIFEXITED(status) ? "exit code" : "signal",
                     WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
        return false;
    }
    bool read = read_file(out_path, &o->out) && read_file(err_path, &o->err);
    unlink(out_path.c_str());
    unlink(err_path.c_str());
    return read;
}

// A line for the report: control bytes escaped, cut at 160 characters.
std::string shown(const std::string& text, size_t from) {
    std::string line;
    for (size_t i = from; i < text.size() && text[i] != '\n' && line.size() < 160; i++) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= ' ' && c < 127 && c != '\\') {
            line += char(c);
        } else {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02x", c);
            line += esc;
        }
    }
    return line;
}

// Describes the first difference between two texts of one stream.
void describe(FILE* report, const char* stream, const char* what, const std::string& a,
              const char* a_name, const std::string& b, const char* b_name) {
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) at++;
    size_t line_start = at;
    while (line_start > 0 && a[line_start - 1] != '\n') line_start--;
    int line = 1 + int(std::count(a.begin(), a.begin() + long(line_start), '\n'));
    std::fprintf(report, "  %s: %s differs (%zu and %zu bytes), first at line %d:\n", what, stream,
                 a.size(), b.size(), line);
    std::fprintf(report, "    %-12s %s\n", a_name, shown(a, line_start).c_str());
    std::fprintf(report, "    %-12s %s\n", b_name, shown(b, line_start).c_str());
}

// True when both runs wrote the same; otherwise the differences are described.
bool same(FILE* report, const char* what, const output& a, const char* a_name, const output& b,
          const char* b_name) {
    if (a.out != b.out) describe(report, "standard output", what, a.out, a_name, b.out, b_name);
    if (a.err != b.err) describe(report, "standard error", what, a.err, a_name, b.err, b_name);
    return a.out == b.out && a.err == b.err;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--fresh") == 0) return fresh_run(argv);
    int first_arg = 1, shard = 1, shards = 1;
    if (argc > 2 && std::strcmp(argv[1], "--shard") == 0) {
        if (std::sscanf(argv[2], "%d/%d", &shard, &shards) != 2 || shard < 1 || shard > shards) {
            std::fprintf(stderr, "fuzz_replay: --shard K/N with 1 <= K <= N\n");
            return 2;
        }
        first_arg = 3;
    }
    std::vector<std::string> all, inputs;
    for (int i = first_arg; i < argc; i++) add_inputs(argv[i], &all);
    for (size_t i = 0; i < all.size(); i++)
        if (int(i % size_t(shards)) == shard - 1) inputs.push_back(all[i]);
    if (inputs.empty()) {
        std::fprintf(stderr, "fuzz_replay: no inputs\n");
        return 2;
    }
    // The fresh runs are this very program, found again through /proc.
    char self[4096];
    ssize_t self_length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (self_length <= 0) return 2;
    self[self_length] = 0;
    char scratch[] = "/tmp/nerak-replay-XXXXXX";
    if (!mkdtemp(scratch)) return 2;

    char* no_args[] = {argv[0], nullptr};
    int init_argc = 1;
    char** init_argv = no_args;
    LLVMFuzzerInitialize(&init_argc, &init_argv);

    int report_fd = dup(2);
    FILE* report = report_stream(report_fd);
    capture c{scratch_fd(), scratch_fd(), open("/dev/null", O_WRONLY)};
    if (!report || c.null_fd < 0) return 2;
    restore_null(c);
    int differing = 0, status = 0;
    for (const std::string& path : inputs) {
        std::string bytes;
        if (!read_file(path, &bytes)) {
            std::fprintf(report, "fuzz_replay: cannot read %s\n", path.c_str());
            status = 2;
            break;
        }
        // Named first, so that the input of an abort is known.
        std::fprintf(report, "%s\n", path.c_str());
        std::fflush(report);
        output first = run_captured(c, bytes);
        output second = run_captured(c, bytes);
        output fresh;
        if (!run_fresh(self, path, scratch, report_fd, c.null_fd, report, &fresh)) {
            status = 2;
            break;
        }
        bool alike = same(report, "run again in this process", first, "first run:", second, "second run:");
        alike = same(report, "run in a fresh process", fresh, "fresh run:", first, "in-process:") && alike;
        if (!alike) differing++;
    }
    rmdir(scratch);
    if (status == 0 && differing > 0) {
        std::fprintf(report, "%d of %zu inputs gave different output\n", differing, inputs.size());
        return 1;
    }
    if (status == 0) std::fprintf(report, "%zu inputs replayed, each three times alike\n", inputs.size());
    std::fflush(report);
    return status;
}
