// msgfilter run several times in one process, as its fuzz target runs it:
// the stream a run writes depends on its own input only.  Each input of the
// table has its exact stream, which it must give after every other input
// and after runs that ended early (a failed write, a NUL byte mid-line, an
// output larger than the output buffer).  The filter's state is its own,
// shared with no other test, so no child process is needed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "msgfilter/msgfilter.h"
#include "open_fds.h"

namespace {

using namespace std::string_literals;

struct filtered {
    int code;
    std::string stream;
};

int scratch_file(const std::string& bytes) {
    char name[] = "/tmp/nerak-msgf-XXXXXX";
    int fd = mkstemp(name);
    unlink(name);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size())) std::abort();
    lseek(fd, 0, SEEK_SET);
    return fd;
}

std::string read_all(int fd) {
    std::string s;
    lseek(fd, 0, SEEK_SET);
    char buf[4096];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) s.append(buf, size_t(n));
    return s;
}

// msgfilter over input, its stream written to a scratch file, or to
// output_path when one is given.
filtered filter(const std::string& input, const char* output_path = nullptr) {
    int in = scratch_file(input);
    int out = output_path ? open(output_path, O_WRONLY) : scratch_file("");
    if (out < 0) std::abort();
    int code = msgfilter_run(in, out);
    filtered f{code, output_path ? "" : read_all(out)};
    close(in);
    close(out);
    return f;
}

const std::string signature = "BI#PIP#OK\0"s;
const std::string end_record = "\x7f"s;

// The inputs whose streams are pinned, each a state the next run must not
// inherit: a named file, a file named by a pass2 line, the unnamed file of
// a line of kind other, a pass1 line with an empty name, a line with no
// line end.
struct pinned {
    const char* what;
    std::string input;
    std::string stream;
};
const pinned pinned_runs[] = {
    {"a pass1 warning", "  Warning a.c(3): w\r\n",
     signature + "\0a.c\0"s + "\1\3\0\1\0Warning: w\0"s + end_record},
    {"a pass2 error placed at its file", "Error: 'f' in b.c(7) x\n",
     signature + "\0b.c\0"s + "\1\7\0\1\0Error: 'f' in b.c(7) x\0"s + end_record},
    {"a line of kind other", "a.c:\r\n",
     signature + "\0\0"s + "\1\1\0\1\0a.c:\0"s + end_record},
    {"a pass1 error with no file name", "Error (2): e\n",
     signature + "\0\0"s + "\1\2\0\1\0Error: e\0"s + end_record},
    {"a warning with no line end", "  Warning a.c(3): w",
     signature + "\0a.c\0"s + "\1\3\0\1\0Warning: w\0"s + end_record},
};

// Runs that end out of the ordinary, before a pinned one.
std::string long_input() {
    std::string text;
    for (int i = 0; i < 2000; i++) text += "  Warning c.c(" + std::to_string(i) + "): " + std::string(40, 'x') + "\n";
    return text;
}

}  // namespace

TEST(MsgfilterRuns, EachRunGivesItsOwnStreamWhateverRanBefore) {
    int fds_before = open_fd_count();
    for (const pinned& earlier : pinned_runs) {
        for (const pinned& later : pinned_runs) {
            filtered first = filter(earlier.input);
            ASSERT_EQ(first.code, 0);
            EXPECT_EQ(first.stream, earlier.stream) << earlier.what;
            filtered second = filter(later.input);
            EXPECT_EQ(second.code, 0);
            EXPECT_EQ(second.stream, later.stream) << later.what << " after " << earlier.what;
        }
    }
    EXPECT_EQ(open_fd_count(), fds_before);
}

TEST(MsgfilterRuns, ARunThatEndedEarlyLeavesNothingBehind) {
    std::string long_stream = filter(long_input()).stream;
    ASSERT_GT(long_stream.size(), 64000u / 2);  // the output buffer went out mid-run
    struct early_end {
        const char* what;
        std::string input;
        const char* output_path;
        int code;
    };
    const early_end early_ends[] = {
        {"a write to a full device", "  Warning d.c(1): lost\n", "/dev/full", exit_failed},
        {"a NUL in mid-line", "  Warning d.c(1): cut\0  Warning d.c(2): unread\n"s, nullptr, 0},
        {"a line longer than the filter reads", "  Warning d.c(1): " + std::string(300, 'y'), nullptr, 0},
        {"an output larger than the buffer", long_input(), nullptr, 0},
    };
    int fds_before = open_fd_count();
    for (const early_end& e : early_ends) {
        for (const pinned& later : pinned_runs) {
            EXPECT_EQ(filter(e.input, e.output_path).code, e.code) << e.what;
            filtered next = filter(later.input);
            EXPECT_EQ(next.code, 0) << later.what << " after " << e.what;
            EXPECT_EQ(next.stream, later.stream) << later.what << " after " << e.what;
        }
    }
    // And the early ends themselves come out the same each time.
    EXPECT_EQ(filter(long_input()).stream, long_stream);
    EXPECT_EQ(filter("  Warning d.c(1): cut\0  Warning d.c(2): unread\n"s).stream,
              signature + "\0d.c\0"s + "\1\1\0\1\0Warning: cut\0"s + end_record);
    EXPECT_EQ(open_fd_count(), fds_before);
}
