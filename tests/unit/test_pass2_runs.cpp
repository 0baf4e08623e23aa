// pass2 run several times in one process, as its fuzz target runs it: a run
// that ends early (a write error, a format error, a missing record file)
// must leave no file open and nothing of itself for the next run.  Each
// test runs in a forked child: a run empties the heap the other tests share.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/process_exit.h"
#include "common/scramble.h"
#include "pass2/run.h"
#include "open_fds.h"

namespace {

struct run_result {
    int code;
    std::string err;
};

std::string read_file(const char* name) {
    std::string s;
    int fd = open(name, O_RDONLY);
    if (fd < 0) return "(missing)";
    char buf[4096];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) s.append(buf, size_t(n));
    close(fd);
    return s;
}

void write_file(const char* name, const std::string& bytes) {
    int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    close(fd);
}

// One module of records as pass1 writes them.
std::string module(std::string lines) {
    int position = 0;
    std::string out;
    size_t start = 0;
    while (start < lines.size()) {
        size_t end = lines.find('\n', start);
        if (end == std::string::npos) end = lines.size();
        std::string line = lines.substr(start, end - start);
        scramble_bytes(line.data(), line.size(), &position);
        out += line + "\n";
        start = end + 1;
    }
    return out + "\r\n";
}

run_result run_pass2(std::vector<std::string> args) {
    args.insert(args.begin(), {"pass2", "~conf~"});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    char name[] = "/tmp/nerak-p2err-XXXXXX";
    int err = mkstemp(name);
    unlink(name);
    int saved = dup(2);
    dup2(err, 2);
    int code = exit_code_of([&] { return pass2::pass2_main(int(args.size()), argv.data()); });
    dup2(saved, 2);
    close(saved);
    lseek(err, 0, SEEK_SET);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(err, buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
    close(err);
    return {code, text};
}

// The runs in order, with what each must give.
void run_early_ends() {
    char dir[] = "/tmp/nerak-p2runs-XXXXXX";
    if (!mkdtemp(dir) || chdir(dir) != 0) std::exit(2);
    write_file("r.rec", module("a.c,3:f,128,768,0,0"));
    write_file("cut.rec", module("a.c,3:g,32,768,0,0").substr(0, 10));
    int fds_before = open_fd_count();
    struct row {
        std::vector<std::string> args;
        int code;
        std::string err;
    };
    const row rows[] = {
        {{"r.rec", "-o/dev/full"}, 1, "write error\r\n"},
        {{"cut.rec", "-oout1.txt"}, 1, "file format error\r\n"},
        {{"none.rec", "-oout2.txt"}, 1, "can't open 'none.rec'\r\n"},
        // -p: the module's end writes an empty line to the prototype file.
        {{"r.rec", "-oout3.txt", "-p/dev/full"}, 1, "write error\r\n"},
        {{"r.rec", "-oout4.txt"}, 0, ""},
        {{"r.rec", "-o/dev/full"}, 1, "write error\r\n"},
    };
    // A failure is told on standard error, which the death test shows.
    bool failed = false;
    auto check = [&](bool ok, const std::string& what) {
        if (!ok) std::fprintf(stderr, "failed: %s\n", what.c_str());
        failed = failed || !ok;
    };
    for (const row& r : rows) {
        run_result got = run_pass2(r.args);
        std::string run = r.args[0] + " " + r.args[1] + ": ";
        check(got.code == r.code, run + "exit " + std::to_string(got.code));
        check(got.err == r.err, run + got.err);
        check(open_fd_count() == fds_before, run + "descriptors left open");
    }
    check(read_file("out3.txt").empty(), "out3.txt: " + read_file("out3.txt"));
    check(read_file("out4.txt") == "Error: 'f' is used but never defined\r\n",
          "out4.txt: " + read_file("out4.txt"));
    std::filesystem::remove_all(dir);
    std::exit(failed ? 1 : 0);
}

}  // namespace

TEST(Pass2Runs, EarlyEndsLeaveNothingForTheNextRun) {
    EXPECT_EXIT(run_early_ends(), ::testing::ExitedWithCode(0), "");
}
