// The run sequence of nerak.
//
// Every file gets module number i (1, 2, ... in input order) and, while it
// runs, a slot of record, output and error files in the private temporary
// directory (run_slots.h).  Up to
// -j pass1 runs go at once; as soon as the earliest unfinished file is done,
// its findings are written and its record appended to the program's record
// file, so the output is the same whatever the number of jobs.  pass2 then
// reads the joined records.  A pass that fails is named, the other files
// are still checked, and the run ends with exit_failed.
#include "nerak/run.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "nerak/channel_lines.h"
#include "nerak/children.h"
#include "nerak/command_line.h"
#include "nerak/config_files.h"
#include "nerak/html_report.h"
#include "nerak/pass_programs.h"
#include "nerak/lsp_dispatch.h"
#include "nerak/pass_status.h"
#include "nerak/progress.h"
#include "nerak/output_sink.h"
#include "nerak/report_writer.h"
#include "nerak/rule_listing.h"
#include "nerak/rule_selection.h"
#include "nerak/run_slots.h"
#include "common/process_exit.h"
#include "nerak/exit_status.h"
#include "nerak/source_units.h"
#include "nerak/temp_dir.h"

namespace nerak {

namespace {

int processors() {
    cpu_set_t set;
    // The affinity mask comes first because nerak may be confined to fewer processors than the
    // machine has online.
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? int(n) : 1;
}

// The program's record file, filled module by module.
class record_file {
public:
    explicit record_file(const std::string& path) : path_(path) {
        // Close-on-exec keeps the passes from inheriting the descriptor.
        fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd_ < 0) fail("cannot create '%s': %s", path.c_str(), std::strerror(errno));
    }
    ~record_file() { close(); }
    void append(const std::string& bytes) {
        size_t done = 0;
        // A write may take only part of the bytes, so the loop goes on from where the last one
        // stopped.
        while (done < bytes.size()) {
            ssize_t w = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (w < 0 && errno == EINTR) continue;
            // A write that returns 0 sets no errno, so it is reported as a full disk.
            if (w <= 0) fail("cannot write '%s': %s", path_.c_str(), std::strerror(w < 0 ? errno : ENOSPC));
            done += size_t(w);
        }
        // Counts the records of one file, even if they are empty; run() starts pass2 only when the
        // count is above 0.
        modules_++;
    }
    void close() {
        // Some file systems report a failed write only at close, so the result is checked. fd_ is
        // cleared before fail, because the destructor calls close again while the stack unwinds
        // and must find nothing to do.
        if (fd_ >= 0 && ::close(fd_) != 0) {
            fd_ = -1;
            fail("cannot write '%s': %s", path_.c_str(), std::strerror(errno));
        }
        fd_ = -1;
    }
    int modules() const { return modules_; }

private:
    std::string path_;
    int fd_ = -1;
    int modules_ = 0;
};

// The state of one input file. status is a wait status and means something only when done is set
// and spawn_error is 0. The slot is held from the start of the run until emit has read its files.
struct unit_state {
    bool done = false;
    int status = 0;
    int spawn_error = 0;
    int slot = -1;
};

class checking_run {
public:
    checking_run(const command_options& opts, const std::vector<source_unit>& units, const std::string& pass1,
                 const std::string& pass2, const std::string& config, const temp_dir& tmp)
        : opts_(opts), units_(units), pass1_(pass1), pass2_(pass2), config_(config), tmp_(tmp),
          bar_(int(units.size())), writer_(opts, bar_), records_(tmp.file("program.rec")),
          state_(units.size()), slots_(tmp) {}

    int run() {
        check_files();
        // Closed before pass2 reads the file, so that a late write error ends the run here and not
        // after a check of incomplete records.
        records_.close();
        if (!opts_.no_pass2 && records_.modules() > 0) check_program();
        writer_.finish(int(units_.size()));
        return writer_.status();
    }

    report_writer& writer() { return writer_; }

private:
    // The order of the arguments matters where a later option overrides an earlier one: nerak's
    // default switches, then the file's own flags, then the command line's. The module number is i
    // + 1, so the first file is module 1.
    spawn_request pass1_request(size_t i, int slot) const {
        const source_unit& u = units_[i];
        const run_slot& s = slots_[slot];
        spawn_request r{pass1_,
                        {"~conf~" + config_, std::to_string(i + 1), u.path, "-Z", "-sa" + s.record_path,
                         "-J" + s.channel_path},
                        u.dir, s.out_fd, s.err_fd};
        for (const std::string& f : default_switch_flags()) r.args.push_back(f);
        r.args.insert(r.args.end(), u.flags.begin(), u.flags.end());
        for (const std::string& f : opts_.pass1_flags) r.args.push_back(u.dir.empty() ? f : anchored(f));
        // pass1's own limits (15 errors, 60 warnings) cut a program's
        // findings short; nerak lifts them unless the user sets one.
        if (!has_limit('e')) r.args.push_back("-e0");
        // Each limit is tested by itself: if the user gives only -e5, -w0 is still added.
        if (!has_limit('w')) r.args.push_back("-w0");
        return r;
    }

    // A limit of the command line: -eN, or -w followed by digits.
    bool has_limit(char letter) const { return limit_given(opts_.pass1_flags, letter); }

    [[noreturn]] void interrupted(int sig) {
        // The children are stopped first, so that none writes on while nerak ends; then the
        // progress bar is cleared to give the message a clean line.
        kids_.stop_all();
        bar_.clear();
        if (sig == SIGINT) complain("interrupted");
        else complain("stopped by signal %d (%s)", sig, strsignal(sig));
        // The status is 128 plus the signal, so SIGINT (2) gives 130.
        process_exit(exit_interrupt_base + sig);
    }

    void check_files() {
        // Files before next_emit are written out, those from there up to next_start are running or
        // wait for an earlier file, and the rest have not started. next_emit moves only in input
        // order, which keeps the output the same for any number of jobs.
        size_t n = units_.size(), next_start = 0, next_emit = 0;
        // No -j (0) means one job for each processor. The lower bound of 1 matters: with no job
        // allowed, no file would ever start.
        int jobs = std::max(1, opts_.jobs ? opts_.jobs : processors());
        int done = 0;
        std::vector<child_end> ends;
        while (next_emit < n) {
            while (kids_.running() < jobs && next_start < n) {
                // A file that is done keeps its slot until it is emitted, so more slots than jobs
                // can be in use: with two jobs and a slow file 0, files 1 to 5 may finish and six
                // slots are held.
                int slot = state_[next_start].slot = slots_.take();
                int err = kids_.start(int(next_start), pass1_request(next_start, slot));
                if (err) {
                    // No end will arrive for a child that did not start, so the file is marked
                    // done here; otherwise next_emit would stop at it for good.
                    state_[next_start].done = true;
                    state_[next_start].spawn_error = err;
                    bar_.show(++done, shown_path(units_[next_start].path));
                }
                next_start++;
            }
            while (next_emit < n && state_[next_emit].done) emit(next_emit++);
            if (next_emit == n || kids_.running() == 0) continue;
            // Emptied so that an end of an earlier round is not counted twice.
            ends.clear();
            if (int sig = kids_.wait(&ends)) interrupted(sig);
            for (auto& e : ends) {
                // The job is the file's index, as given to start. Ends come in any order, so the
                // bar counts finished files and does not show the index.
                state_[size_t(e.job)].done = true;
                state_[size_t(e.job)].status = e.status;
                bar_.show(++done, shown_path(units_[size_t(e.job)].path));
            }
        }
    }

    // The findings of file i and its record; its slot is free again.
    void emit(size_t i) {
        const source_unit& u = units_[i];
        const unit_state& s = state_[i];
        if (s.spawn_error) {
            writer_.failure("cannot run pass1 ('" + pass1_ + "') on '" + shown_path(u.path) +
                            "': " + std::strerror(s.spawn_error));
        } else {
            // Written whatever the status, so that what pass1 found before it failed is not lost.
            writer_.unit_output(u, slots_.output(s.slot), slots_.errors(s.slot), read_channel(slots_.channel(s.slot)));
            // Only a run that exited by itself with a code records_complete accepts adds its
            // module; the records of a run killed by a signal never reach pass2.
            bool normal = WIFEXITED(s.status) && records_complete(WEXITSTATUS(s.status));
            if (normal) records_.append(slots_.records(s.slot));
            // An exit code lies between 0 and 255, so -1 for a run ended by a signal matches none
            // of the codes below and counts as a failure.
            int code = WIFEXITED(s.status) ? WEXITSTATUS(s.status) : -1;
            if (code == 167 || code == 168)
                writer_.note("pass1 stopped on '" + shown_path(u.path) + "' at the " +
                             (code == 167 ? "error" : "warning") + " limit set with " +
                             (code == 167 ? "-e" : "-w") + "; the rest of the file is not checked");
            else if (code != 0 && code != 12)
                writer_.failure("pass1 failed on '" + shown_path(u.path) + "': " + exit_text(s.status) +
                                temp_dir_cause(s.status));
        }
        // Last, since the next run that takes the slot writes over its output files.
        slots_.give_back(s.slot);
    }

    void check_program() {
        int slot = slots_.take();
        spawn_request r{pass2_,
                        pass2_args(config_, tmp_.file("program.rec"), slots_[slot].channel_path, opts_.pass2_flags,
                                   opts_.static_check),
                        "", slots_[slot].out_fd, slots_[slot].err_fd};
        if (int err = kids_.start(0, r)) {
            writer_.failure("cannot run pass2 ('" + pass2_ + "'): " + std::strerror(err));
            return;
        }
        // pass2 is the only child by now, so the first end is its own. A wait may bring neither a
        // signal nor an end, hence the loop.
        std::vector<child_end> ends;
        while (ends.empty())
            if (int sig = kids_.wait(&ends)) interrupted(sig);
        writer_.pass2_output(slots_.output(slot), slots_.errors(slot), read_channel(slots_.channel(slot)));
        // For pass2 only status 0 counts as success; pass1's other accepted codes do not apply.
        if (!(WIFEXITED(ends[0].status) && WEXITSTATUS(ends[0].status) == 0))
            writer_.failure("pass2 failed: " + exit_text(ends[0].status) + temp_dir_cause(ends[0].status));
    }

    // A pass that ends with 1 after a write failed in the temporary
    // directory (a full disk) could not write why: its output and error
    // files lie there.  The directory is tried, and a write it refuses
    // names the cause.
    std::string temp_dir_cause(int status) const {
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 1) return "";
        int error = tmp_.write_error();
        if (!error) return "";
        return "; the temporary directory '" + tmp_.path() + "' cannot be written: " + std::strerror(error);
    }

    // The options, the units and the temporary directory are held by reference and must outlive
    // the run; run_nerak declares them before it.
    const command_options& opts_;
    const std::vector<source_unit>& units_;
    std::string pass1_, pass2_, config_;
    const temp_dir& tmp_;
    // Members are built in the order declared here, and writer_ takes bar_, so bar_ must stay
    // ahead of it.
    progress bar_;
    report_writer writer_;
    record_file records_;
    std::vector<unit_state> state_;
    run_slots slots_;
    // Declared last and so destroyed first, while the slots and the record file still exist.
    children kids_;
};

// The deepest directory that holds every input file.
std::string common_directory(const std::vector<source_unit>& units) {
    std::filesystem::path common;
    bool first = true;
    for (const source_unit& u : units) {
        std::error_code ec;
        // Normalised so that "." and ".." parts do not make equal directories look different. This
        // works on the text alone; symbolic links are not resolved.
        auto dir = std::filesystem::absolute(path_from(u.dir, u.path), ec).lexically_normal().parent_path();
        if (ec) continue;
        // The first directory is taken whole; compared with the empty starting path, it would
        // share nothing.
        if (first) {
            common = dir, first = false;
            continue;
        }
        std::filesystem::path shared;
        // Whole components are compared, not characters: /src/ab and /src/abc share /src, not
        // /src/ab.
        for (auto a = common.begin(), b = dir.begin(); a != common.end() && b != dir.end() && *a == *b; ++a, ++b)
            shared /= *a;
        common = shared;
    }
    return common.string();
}

}  // namespace

int run_nerak(int argc, char** argv) {
    command_options opts = parse_command_line(argc, argv);
    // Answered before the passes are looked for, so the list can be printed without them or any
    // input file.
    if (opts.list_checks) {
        write_out(list_checks(selection_of(opts)));
        return exit_clean;
    }
    const char* argv0 = argc > 0 ? argv[0] : nullptr;
    if (opts.lsp) return run_language_server(opts, argv0);
    std::string pass1 = find_pass("pass1", argv0);
    if (pass1.empty()) fail("cannot find pass1 (looked beside nerak and on PATH)");
    std::string pass2;
    if (!opts.no_pass2) {
        pass2 = find_pass("pass2", argv0);
        if (pass2.empty()) fail("cannot find pass2 (looked beside nerak and on PATH)");
    }
    std::string user_config = find_user_config(opts);
    unit_list list = collect_units(opts);
    if (list.units.empty()) {
        // There is no report writer yet, so the problems go straight to standard error; when some
        // files were found, the writer gets them as failures below.
        for (auto& p : list.problems) complain("%s", p.c_str());
        fail("no C files to check");
    }
    // Signals are held before the directory is made, so that a stop signal reaches interrupted
    // through the wait for children and does not leave the directory behind.
    hold_stop_signals();
    temp_dir tmp;
    std::string bundled = find_bundled_config(pass1);
    std::string config = passes_config(bundled, user_config, tmp);
    checking_run run(opts, list.units, pass1, pass2, config, tmp);
    run.writer().header_dirs(bundled_include_dirs(bundled));
    run.writer().command_line(command_line_text(argc, argv));
    run.writer().default_source_root(common_directory(list.units));
    // The filter must be complete before run(), which writes findings as soon as the first file is
    // done.
    finding_filter& filter = run.writer().filter();
    if (!user_config.empty()) filter.read_config(user_config);
    for (const std::string& d : opts.disable) filter.disable(d, "--disable");
    for (const std::string& s : opts.suppress) filter.suppress(s, "--suppress");
    if (!opts.baseline.empty()) filter.read_baseline(opts.baseline);
    for (auto& p : list.problems) run.writer().failure(p);
    return run.run();
}

}  // namespace nerak
