// pass1 run several times in one process, as the fuzz target runs it: each
// run must start from the state a fresh process has (reset_pass1_state),
// fatal exits come back as process_exit's run_end, and no run may
// leave a file open.  Every test runs in a forked child, because a run
// empties the heap and the tables that the other tests share.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "common/process_exit.h"
#include "pass1/driver/run_sequence.h"
#include "pass1/driver/state_reset.h"
#include "as_process.h"
#include "open_fds.h"

using namespace pass1;

// Failures inside a forked child are reported on its standard error, which
// the death test shows when the exit code is not 0.
#define CHILD_CHECK(cond, ...)                                                   \
    do {                                                                          \
        if (!(cond)) {                                                            \
            std::fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #cond);        \
            std::string context[] = {"", __VA_ARGS__};                            \
            for (const std::string& c : context) std::fprintf(stderr, "%s", c.c_str()); \
            std::exit(1);                                                         \
        }                                                                         \
    } while (0)

namespace {

struct run_result {
    int code;
    std::string out;  // standard output (the -E text)
    std::string err;  // standard error (diagnostics, "Available memory")
};

std::string read_all(int fd) {
    std::string s;
    lseek(fd, 0, SEEK_SET);
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) s.append(buf, size_t(n));
    return s;
}

int scratch_fd() {
    char name[] = "/tmp/nerak-out-XXXXXX";
    int fd = mkstemp(name);
    unlink(name);
    return fd;
}

// pass1 ~conf~ 1 <args...> in this process, with fds 1 and 2 captured.
run_result run_pass1(std::vector<std::string> args) {
    args.insert(args.begin(), {"pass1", "~conf~", "1"});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out = scratch_fd(), err = scratch_fd();
    int saved_out = dup(1), saved_err = dup(2);
    dup2(out, 1);
    dup2(err, 2);
    int code = exit_code_of([&] { return pass1_main(int(args.size()), argv.data()); });
    dup2(saved_out, 1);
    dup2(saved_err, 2);
    close(saved_out);
    close(saved_err);
    run_result r{code, read_all(out), read_all(err)};
    close(out);
    close(err);
    return r;
}

void write_file(const char* name, const std::string& text) {
    int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    CHILD_CHECK(fd >= 0);
    CHILD_CHECK(write(fd, text.data(), text.size()) == ssize_t(text.size()));
    close(fd);
}

// A directory of the child's own, removed when the child is done.
std::string enter_scratch_dir() {
    char dir[] = "/tmp/nerak-runs-XXXXXX";
    CHILD_CHECK(mkdtemp(dir) != nullptr);
    CHILD_CHECK(chdir(dir) == 0);
    return dir;
}

template <typename Body>
void in_child(Body body) {
    EXPECT_EXIT(
        as_process([&] {
            std::string dir = enter_scratch_dir();
            body();
            std::filesystem::remove_all(dir);
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        }),
        ::testing::ExitedWithCode(0), "");
}

}  // namespace

TEST(RepeatedRuns, SecondRunOfTheSameSourceGivesTheSameBytes) {
    in_child([] {
        write_file("t.c",
                   "#define TWICE(x) x x\n#if defined(TWICE)\nTWICE(a) __LINE__\n#endif\n"
                   "#include \"missing.h\"\nint x;\n");
        run_result first = run_pass1({"t.c", "-E"});
        run_result second = run_pass1({"t.c", "-E"});
        CHILD_CHECK(first.code == 12, first.err);
        CHILD_CHECK(second.code == first.code);
        CHILD_CHECK(second.out == first.out);
        CHILD_CHECK(second.err == first.err);
        CHILD_CHECK(first.out.find("a a") != std::string::npos, first.out);
    });
}

TEST(RepeatedRuns, NothingOfAnEarlierRunShowsInTheNext) {
    in_child([] {
        // Macros, open conditionals, error counts, options and the -E mode
        // of the first run must all be gone in the second.
        write_file("a.c", "#define LEFT_OVER 1\n#if 1\n#bad\n");
        // One error in b.c: exit 12 with the default limit, 167 under a
        // left-over -e1.
        write_file("b.c", "#ifdef LEFT_OVER\nleft over\n#endif\n#oops\nint y;\n");
        run_result a = run_pass1({"a.c", "-E", "-e1"});
        CHILD_CHECK(a.code == 167, a.err);
        run_result b = run_pass1({"b.c"});
        CHILD_CHECK(b.code == 12, b.err);
        CHILD_CHECK(b.out == "");
        CHILD_CHECK(b.err.find("left over") == std::string::npos);
        run_result b_again = run_pass1({"b.c", "-E"});
        CHILD_CHECK(b_again.code == 12, b_again.err);
        CHILD_CHECK(b_again.out.find("left over") == std::string::npos, b_again.out);
    });
}

TEST(RepeatedRuns, FatalExitInsideIncludesLeavesNoFileOpenAfterReset) {
    in_child([] {
        // Includes itself until the include stack is full: exit 1 with ten
        // files open, which the next run (or the reset) closes.
        write_file("self.c", "x\n#include \"self.c\"\n");
        int fds_before = open_fd_count();
        run_result r = run_pass1({"self.c", "-E"});
        CHILD_CHECK(r.code == 1, r.err);
        CHILD_CHECK(r.err.find("include files nested too deep") != std::string::npos, r.err);
        reset_pass1_state();
        CHILD_CHECK(open_fd_count() == fds_before);
        // The same in the checking run, and a normal run after it.
        r = run_pass1({"self.c"});
        CHILD_CHECK(r.code == 1, r.err);
        write_file("ok.c", "int z;\n");
        CHILD_CHECK(run_pass1({"ok.c"}).code == 0);
        CHILD_CHECK(open_fd_count() == fds_before);
    });
}

TEST(RepeatedRuns, LimitExitBetweenOpeningAndStackingAnIncludeLeavesNoFileOpen) {
    in_child([] {
        // The second #include of h.h draws "multiply included" after the
        // file is open and before it is on the include stack; with -w1 that
        // warning ends the run.  With -e1 the "nested too deep" error of a
        // self-inclusion ends it right where the eleventh file is open.
        write_file("h.h", "");
        write_file("twice.c", "#include \"h.h\"\n#include \"h.h\"\n");
        write_file("self.c", "#include \"self.c\"\n");
        int fds_before = open_fd_count();
        run_result r = run_pass1({"twice.c", "-E", "-w1"});
        CHILD_CHECK(r.code == 168, r.err);
        r = run_pass1({"self.c", "-e1"});
        CHILD_CHECK(r.code == 167, r.err);
        reset_pass1_state();
        CHILD_CHECK(open_fd_count() == fds_before);
    });
}

TEST(RepeatedRuns, AWriteErrorEndsItsRunOnlyAndLeavesNoFileOpen) {
    in_child([] {
        // The -o file on a full device fails at its first line: "write
        // error" and exit 1, with the -o and -s files open at that point.
        // The next run must neither inherit the failure nor find them open.
        write_file("t.c", "int x;\n");
        int fds_before = open_fd_count();
        run_result r = run_pass1({"t.c", "-o/dev/full", "-swrec"});
        CHILD_CHECK(r.code == 1, r.err);
        CHILD_CHECK(r.err == "write error\r\n", r.err);
        reset_pass1_state();
        CHILD_CHECK(open_fd_count() == fds_before);
        r = run_pass1({"t.c", "-oreport.txt", "-swrec"});
        CHILD_CHECK(r.code == 0, r.err);
        CHILD_CHECK(open_fd_count() == fds_before);
        int fd = open("report.txt", O_RDONLY);
        CHILD_CHECK(fd >= 0);
        CHILD_CHECK(read_all(fd) == "t.c:\r\n\r\n");
        close(fd);
        // The record file of the clean run is whole: it ends in the
        // end-of-module line.
        fd = open("rec", O_RDONLY);
        CHILD_CHECK(fd >= 0);
        std::string rec = read_all(fd);
        close(fd);
        CHILD_CHECK(rec.size() >= 2 && rec.compare(rec.size() - 2, 2, "\r\n") == 0, rec);
        // And a later failure is reported again.
        r = run_pass1({"t.c", "-o/dev/full"});
        CHILD_CHECK(r.code == 1 && r.err == "write error\r\n", r.err);
    });
}

TEST(ProcessExit, CarriesTheCodeToTheCatch) {
    EXPECT_EQ(exit_code_of([] { return 7; }), 7);  // a run that returns gives its result
    EXPECT_EQ(exit_code_of([] { process_exit(12); return 0; }), 12);
    EXPECT_EQ(exit_code_of([] { process_exit(168); return 0; }), 168);  // and the next run ends alike
    // Outside any catch the end is the exit a program's main makes of it.
    EXPECT_EXIT(as_process([] { process_exit(168); }), ::testing::ExitedWithCode(168), "");
}

TEST(ProcessExit, UnwindsTheFramesBetween) {
    struct count_on_unwind {
        int* count;
        ~count_on_unwind() { ++*count; }
    };
    int unwound = 0;
    auto deep = [&] {
        count_on_unwind guard{&unwound};
        std::string held(100, 'x');  // a frame holding a container
        process_exit(12);
    };
    EXPECT_EQ(exit_code_of([&] { deep(); return 0; }), 12);
    EXPECT_EQ(unwound, 1);
}
