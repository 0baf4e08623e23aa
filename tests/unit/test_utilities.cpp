// The shared utilities: path splitting and merging, the string hash, handle
// output, the line reader, the option scanner and opening DOS names.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "common/char_classes.h"
#include "common/handle_io.h"
#include "common/hashes.h"
#include "common/options.h"
#include "common/paths.h"

namespace {

// A scratch directory, removed with its contents at the end of the test.
struct scratch_dir {
    std::string path;
    scratch_dir() {
        char name[] = "/tmp/nerak_util_XXXXXX";
        path = mkdtemp(name);
    }
    ~scratch_dir() { std::system(("rm -rf '" + path + "'").c_str()); }
    std::string file(const std::string& rel, const std::string& text) const {
        std::string full = path + "/" + rel;
        int fd = open(full.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        EXPECT_EQ(write(fd, text.data(), text.size()), ssize_t(text.size()));
        close(fd);
        return full;
    }
};

std::string read_all(int fd) {
    std::string text;
    lseek(fd, 0, SEEK_SET);
    char buf[4096];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
    return text;
}

}  // namespace

TEST(Paths, MergePath) {
    // DOS names in, Linux names out: every separator becomes '/', the case stays.
    struct {
        const char *dir, *name, *ext, *want;
    } cases[] = {
        {"C:\\INC", "stdio.h", nullptr, "C:/INC/stdio.h"},
        {"C:\\INC\\", "stdio.h", nullptr, "C:/INC/stdio.h"},
        {"C:\\INC", "\\stdio.h", nullptr, "/stdio.h"},
        {"C:\\INC", "/usr/stdio.h", nullptr, "/usr/stdio.h"},
        {"C:\\INC", "D:stdio.h", "h", "D:stdio.h"},
        {"", "a/b", "c", "a/b.c"},
        {nullptr, "file", ".obj", "file.obj"},
        {"A:", "f", "c", "A:f.c"},
        {"inc/sys", "x.y", "c", "inc/sys/x.y"},
        {"/Tmp/Inc", "Sub\\H.h", nullptr, "/Tmp/Inc/Sub/H.h"},
        {"dir", "", "c", "dir"},
        {"a.b", "name", "c", "a.b/name.c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(merge_path(c.dir, c.name, c.ext), c.want) << c.dir << " + " << c.name;
}

TEST(Paths, SplitPath) {
    struct {
        const char *path, *dir, *name, *ext, *merged;
    } cases[] = {
        {"..\\src\\FILE.C", "../src/", "FILE", ".C", "../src/FILE.C"},
        {"../src/file.c", "../src/", "file", ".c", "../src/file.c"},
        {"prog", "", "prog", "", "prog"},
        {"C:prog.exe", "C:", "prog", ".exe", "C:prog.exe"},
        {"dir.d\\noext", "dir.d/", "noext", "", "dir.d/noext"},
        {"x.longext", "", "x", ".long", "x.long"},
        {"/usr/bin/PASS1", "/usr/bin/", "PASS1", "", "/usr/bin/PASS1"},
    };
    for (const auto& c : cases) {
        std::string path = c.path;
        split_path(path);
        EXPECT_EQ(split_dir, c.dir) << c.path;
        EXPECT_EQ(split_name, c.name) << c.path;
        EXPECT_EQ(split_ext, c.ext) << c.path;
        EXPECT_EQ(path, c.merged) << c.path;
    }
}

TEST(Paths, LongPathsAreNotCut) {
    std::string dir(3000, 'd');
    std::string path = dir + "/" + std::string(300, 'n') + ".c";
    split_path(path);
    EXPECT_EQ(split_dir, dir + "/");
    EXPECT_EQ(split_name, std::string(127, 'n'));
    EXPECT_EQ(split_ext, ".c");
}

TEST(Paths, FindersAndSmallHelpers) {
    const char* s = "a.b\\c";
    EXPECT_EQ(find_extension(s), nullptr);
    EXPECT_EQ(find_last_separator(s), s + 3);
    const char* t = "x:y.tar.gz";
    EXPECT_EQ(find_extension(t), t + 7);
    EXPECT_EQ(find_last_separator(t), t + 1);
    EXPECT_EQ(find_extension(""), nullptr);
    EXPECT_EQ(find_last_separator("plain"), nullptr);
    char text[] = "a/b/c";
    replace_char(text, '/', '\\');
    EXPECT_STREQ(text, "a\\b\\c");
    const char* digits = "0123456789abcdefABCDEF";
    const int values[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 10, 11, 12, 13, 14, 15};
    for (int i = 0; digits[i]; i++) EXPECT_EQ(hex_value(digits[i]), values[i]) << digits[i];
}

TEST(Hashes, NameHash) {
    EXPECT_EQ(name_hash("", 32), 0);
    EXPECT_EQ(name_hash(nullptr, 32), 0);  // no name hashes as the empty one
    EXPECT_EQ(name_hash("a", 32), 0x61);
    EXPECT_EQ(name_hash("ab", 32), 0x672);
    // "abc" reaches the top nibble: 0x6783 folds to 0x0785.
    EXPECT_EQ(name_hash("abc", 32), 0x0785);
    EXPECT_EQ(name_hash("abcd", 32), 0x08B3);
    EXPECT_EQ(name_hash("abcd", 2), name_hash("ab", 32));
    // High characters count as unsigned.
    EXPECT_EQ(name_hash("\xff", 32), 0xFF);
    std::string a(40, 'x'), b = a;
    b[35] = 'y';
    EXPECT_EQ(name_hash(a.c_str(), 32), name_hash(b.c_str(), 32));
}

TEST(HandleIo, WritesBytesExactly) {
    scratch_dir dir;
    std::string name = dir.file("out", "");
    int fd = open(name.c_str(), O_RDWR);
    std::string big(10000, 'w');
    EXPECT_EQ(hwrite(fd, "a\nb", 3), 3);
    EXPECT_EQ(hputs("line\r\n", fd), '\n');
    EXPECT_EQ(hputs("", fd), 0);
    EXPECT_EQ(hputs(nullptr, fd), 0);
    EXPECT_EQ(hprintf(fd, "[%s|%d]\n", big.c_str(), -5), int(big.size()) + 6);
    EXPECT_EQ(read_all(fd), "a\nbline\r\n[" + big + "|-5]\n");
    close(fd);
    EXPECT_EQ(hwrite(-1, "x", 1), 0);
    EXPECT_EQ(hputs("x", -1), -1);
}

// Coalesced writes: bytes for two handles onto one file come out in call
// order; nothing is written before a flush point; hclose and turning them
// off are flush points; a failure shows at the flush, through the handler.
static int coalesce_failures;
TEST(HandleIo, CoalescedWritesKeepOrderAndReportFailures) {
    scratch_dir dir;
    std::string name = dir.file("out", "");
    int a = open(name.c_str(), O_RDWR);
    int b = dup(a);
    coalesce_writes(true);
    EXPECT_EQ(hwrite(a, "one ", 4), 4);
    EXPECT_EQ(hwrite(a, "two ", 4), 4);
    EXPECT_EQ(read_all(a), "");  // held
    EXPECT_EQ(hwrite(b, "three ", 6), 6);  // another handle: a's bytes go first
    EXPECT_EQ(hprintf(a, "%d ", 4), 2);
    std::string big(70000, 'x');
    EXPECT_EQ(hwrite(b, big.data(), unsigned(big.size())), int(big.size()));  // too big to hold
    EXPECT_EQ(hwrite(a, "end", 3), 3);
    EXPECT_EQ(hclose(b), 0);
    EXPECT_EQ(read_all(a), "one two three 4 " + big + "end");
    coalesce_writes(false);
    EXPECT_EQ(hwrite(a, "!", 1), 1);  // off: written at once
    EXPECT_EQ(read_all(a), "one two three 4 " + big + "end!");
    close(a);

    int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    coalesce_failures = 0;
    on_write_error([](int) { coalesce_failures++; });
    coalesce_writes(true);
    EXPECT_EQ(hwrite(full, "lost", 4), 4);
    EXPECT_EQ(coalesce_failures, 0);
    coalesce_writes(false);
    EXPECT_EQ(coalesce_failures, 1);
    EXPECT_TRUE(write_error_seen());
    on_write_error(nullptr);
    close(full);
}

TEST(HandleIo, ReadHandleLine) {
    scratch_dir dir;
    std::string long_line(200, 'L');
    // The second line straddles the reader's 2048-byte refill.
    std::string filler(2040, 'f');
    std::string name = dir.file("in", long_line + "\n" + filler + "\n" + "crossing\r\n" + "last");
    int fd = open(name.c_str(), O_RDONLY);
    line_reader state;
    state.count = 0;
    char line[128];
    std::vector<std::string> got;
    while (char* p = read_handle_line(line, sizeof line, fd, &state)) {
        EXPECT_EQ(p, line);
        got.push_back(p);
    }
    close(fd);
    std::vector<std::string> want = {std::string(127, 'L'), std::string(73, 'L') + "\n"};
    for (int i = 0; i < 16; i++) want.push_back(std::string(127, 'f'));
    want.push_back(std::string(2040 - 16 * 127, 'f') + "\n");
    want.push_back("crossing\r\n");
    want.push_back("last");
    EXPECT_EQ(got, want);
    // A read that fails gives null.
    state.count = 0;
    EXPECT_EQ(read_handle_line(line, sizeof line, -1, &state), nullptr);
}

namespace {
std::vector<std::string> handled;
int consuming_handler(int remaining, char** arg, char letter, const char* prog) {
    handled.push_back(std::string(1, letter) + ":" + arg[0] + ":" + std::to_string(remaining) + ":" + prog);
    if (letter == 'k') return 0;                 // keeps its argument
    if (arg[0][2] == '\0' && remaining > 1) return 2;  // "-o file"
    return 1;
}
}  // namespace

TEST(Options, ConsumedArgumentsAreRemovedAndThePositionReexamined) {
    std::vector<std::string> args = {"/usr/local/bin/PaSs1.EXE", "-ofile", "-o", "out.txt", "-o", "-x",
                                     "src.c", "/abs/path.c", "-", "-q", "-k", "-x"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int argc = int(args.size());
    int last = scan_options(&argc, argv.data(), "oxk", consuming_handler);
    EXPECT_STREQ(program_name, "pass1");
    EXPECT_EQ(last, 1);
    // "-o -x" takes "-x" as its operand; the scan looks at the same position
    // again and goes on from there, so the handler never sees "src.c".
    std::vector<std::string> want_calls = {"o:-ofile:11:pass1", "o:-o:10:pass1", "o:-o:8:pass1", "k:-k:2:pass1", "x:-x:1:pass1"};
    EXPECT_EQ(handled, want_calls);
    std::vector<std::string> rest(argv.begin(), argv.begin() + argc);
    EXPECT_EQ(rest, (std::vector<std::string>{"/usr/local/bin/PaSs1.EXE", "src.c", "/abs/path.c", "-", "-q", "-k"}));
    EXPECT_EQ(argv[argc], nullptr);
}

TEST(Options, SlashNeverStartsAnOption) {
    std::vector<std::string> args = {"pass1", "/o", "/x/y.c"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int argc = 3;
    handled.clear();
    EXPECT_EQ(scan_options(&argc, argv.data(), "ox", consuming_handler), 0);
    EXPECT_TRUE(handled.empty());
    EXPECT_EQ(argc, 3);
}

TEST(DosOpen, MatchesComponentsIgnoringCase) {
    scratch_dir dir;
    mkdir((dir.path + "/inc").c_str(), 0755);
    mkdir((dir.path + "/inc/Sys").c_str(), 0755);
    dir.file("inc/Sys/types.h", "types");
    dir.file("inc/foo.h", "foo");
    struct {
        const char* name;
        const char* content;  // null: must not open
    } cases[] = {
        {"/inc/foo.h", "foo"},
        {"\\INC\\FOO.H", "foo"},
        {"/Inc/sys/TYPES.h", "types"},
        {"/inc/./SYS/../FOO.H", "foo"},
        {"/inc/bar.h", nullptr},
        {"/nodir/foo.h", nullptr},
        {"/inc/foo.h/x", nullptr},
        {"/inc", nullptr},   // a directory is not a file
        {"/INC/sys", nullptr},
    };
    for (const auto& c : cases) {
        int fd = dos_open((dir.path + c.name).c_str(), O_RDONLY);
        if (!c.content) {
            EXPECT_EQ(fd, -1) << c.name;
            if (fd >= 0) close(fd);
            continue;
        }
        ASSERT_GE(fd, 0) << c.name;
        EXPECT_EQ(read_all(fd), c.content) << c.name;
        close(fd);
    }
    // Relative names resolve from the working directory.
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir.path.c_str()), 0);
    int fd = dos_open("INC\\SYS\\Types.H", O_RDONLY);
    EXPECT_GE(fd, 0);
    if (fd >= 0) close(fd);
    // A file created under a differently cased directory lands in it.
    fd = dos_open("INC\\NEW.TXT", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    EXPECT_GE(fd, 0);
    if (fd >= 0) close(fd);
    EXPECT_EQ(access("inc/NEW.TXT", F_OK), 0);
    ASSERT_EQ(chdir(cwd), 0);
}

// Read-only opens answer from what the run learnt: a name missing from a
// directory listed before fails, even once the file exists, until the
// lookups are forgotten (at a run's start, or by an open that writes).
TEST(DosOpen, WithoutADescriptorTellsWhatIsThereFromWhatIsNot) {
    scratch_dir dir;
    mkdir((dir.path + "/inc").c_str(), 0755);
    mkdir((dir.path + "/other").c_str(), 0755);
    dir.file("inc/a.h", "a");
    dir.file("other/x.h", "x");
    forget_open_lookups();
    int fd = dos_open((dir.path + "/INC/A.H").c_str(), O_RDONLY);  // lists inc
    ASSERT_GE(fd, 0);
    close(fd);
    // No descriptor left: the lowest free one is the limit.
    int lowest = dup(0);
    close(lowest);
    rlimit saved;
    getrlimit(RLIMIT_NOFILE, &saved);
    rlimit tight = saved;
    tight.rlim_cur = rlim_t(lowest);
    setrlimit(RLIMIT_NOFILE, &tight);
    struct {
        const char* name;
        int error;
    } cases[] = {
        {"/inc/a.h", EMFILE},    // there
        {"/inc/A.H", EMFILE},    // there in another case, found in the listing
        {"/inc/b.h", ENOENT},    // not in the listing
        {"/other/X.H", EMFILE},  // its directory cannot be listed: may be there
    };
    std::vector<int> errors;
    for (const auto& c : cases) {
        errno = 0;
        fd = dos_open((dir.path + c.name).c_str(), O_RDONLY);
        errors.push_back(fd < 0 ? errno : -1);
        if (fd >= 0) close(fd);
    }
    setrlimit(RLIMIT_NOFILE, &saved);
    for (size_t i = 0; i < errors.size(); i++) EXPECT_EQ(errors[i], cases[i].error) << cases[i].name;
    // The listing that could not be had is not remembered as empty.
    fd = dos_open((dir.path + "/other/X.H").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(read_all(fd), "x");
    close(fd);
    forget_open_lookups();
}

TEST(DosOpen, RemembersListingsUntilForgotten) {
    scratch_dir dir;
    mkdir((dir.path + "/inc").c_str(), 0755);
    dir.file("inc/a.h", "a");
    forget_open_lookups();
    std::string late = dir.path + "/inc/late.h";
    int fd = dos_open((dir.path + "/INC/A.H").c_str(), O_RDONLY);  // lists the directory
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_EQ(dos_open(late.c_str(), O_RDONLY), -1);
    dir.file("inc/late.h", "late");
    EXPECT_EQ(dos_open(late.c_str(), O_RDONLY), -1);
    EXPECT_EQ(dos_open((dir.path + "/inc/LATE.H").c_str(), O_RDONLY), -1);
    unsigned before = open_lookups_generation();
    fd = dos_open((dir.path + "/out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_NE(open_lookups_generation(), before);
    for (const char* name : {"/inc/late.h", "/inc/LATE.H"}) {
        fd = dos_open((dir.path + name).c_str(), O_RDONLY);
        ASSERT_GE(fd, 0) << name;
        EXPECT_EQ(read_all(fd), "late");
        close(fd);
    }
    forget_open_lookups();
}

TEST(DosOpen, KnownTellsOpenedMissingAndUntried) {
    scratch_dir dir;
    mkdir((dir.path + "/inc").c_str(), 0755);
    dir.file("inc/a.h", "a");
    forget_open_lookups();
    std::string opened = "unchanged";
    EXPECT_EQ(dos_open_known((dir.path + "/inc/a.h").c_str(), &opened), -1);
    EXPECT_EQ(opened, "unchanged");
    int fd = dos_open((dir.path + "\\INC\\A.H").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_EQ(dos_open((dir.path + "/inc/b.h").c_str(), O_RDONLY), -1);
    EXPECT_EQ(dos_open_known((dir.path + "\\INC\\A.H").c_str(), &opened), 1);
    EXPECT_EQ(opened, dir.path + "/inc/a.h");
    EXPECT_EQ(dos_open_known((dir.path + "/inc/b.h").c_str(), &opened), 0);
    EXPECT_EQ(dos_open_known((dir.path + "/inc/c.h").c_str(), &opened), -1);
    fd = dos_open((dir.path + "/out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_EQ(dos_open_known((dir.path + "\\INC\\A.H").c_str(), &opened), -1);
    EXPECT_EQ(dos_open_known((dir.path + "/inc/b.h").c_str(), &opened), -1);
    forget_open_lookups();
}
