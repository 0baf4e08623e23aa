// Checking for the language server: the pass runs it starts (pass1 on a
// buffer's copy or on a file as saved, pass2 on the workspace's records),
// the runs in flight with their time limits, and the findings of a run
// turned into the diagnostics of the files they are about.
#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "nerak/channel_lines.h"
#include "nerak/children.h"
#include "nerak/command_line.h"
#include "nerak/finding_filter.h"
#include "nerak/rule_selection.h"
#include "nerak/run_slots.h"

namespace nerak {

using lsp_clock = std::chrono::steady_clock;

// What every run is given, read once when the server starts.
struct check_setup {
    command_options opts;
    std::string pass1, pass2, config;    // config: the name after "~conf~", or empty
    std::vector<std::string> header_dirs;  // the bundled headers', for pass2's places
    rule_selection selection;
    finding_filter filter;
    int timeout_ms = 60000;
};

struct lsp_diagnostic {
    int line = 1;  // from 1
    int col = 0;   // byte column from 1; 0 when not known
    bool error = false;
    std::string code;         // the rule id
    std::string message;
    std::string ignore_name;  // what an ignore comment names to silence it; empty: none can
};

// A pass1 run of one file.
struct pass1_target {
    std::string path;                // the user's file, absolute
    std::string copy;                // the file pass1 reads: path, or a copy in the temporary directory
    std::string dir;                 // pass1's working directory
    std::vector<std::string> flags;  // the file's -I -D -U
    int module = 1;
    bool records = false;            // write its module's records
};

spawn_request pass1_request(const check_setup& setup, const pass1_target& target, const run_slot& slot);
spawn_request pass2_request(const check_setup& setup, const std::string& record_file, const run_slot& slot);

// The diagnostics of a finished pass1 run that are in target.path; a run
// that crashed or failed adds one at line 1 saying so.
std::vector<lsp_diagnostic> pass1_diagnostics(check_setup& setup, const pass1_target& target, int status,
                                              const std::string& out, const channel_record& channel);

// One diagnostic at line 1 about the run itself.
lsp_diagnostic run_problem(const std::string& text);

// pass2's findings by the absolute path of the file each is about; dirs
// are where the names of the records may be relative to, in turn.
std::map<std::string, std::vector<lsp_diagnostic>> pass2_diagnostics(check_setup& setup,
                                                                       const std::vector<std::string>& dirs,
                                                                       const std::string& out,
                                                                       const channel_record& channel);

enum class job_kind { buffer, records, program };

struct finished_job {
    job_kind kind;
    int key;  // the document's id, the unit's index, 0 for pass2
    int status = 0;
    bool timed_out = false;
    std::string out, records;
    channel_record channel;
};

// The runs in flight: at most one for each kind and key.
class check_runner {
public:
    explicit check_runner(const temp_dir& tmp) : slots_(tmp) {}

    // Starts a run (stopping the one of the same kind and key); 0 or the
    // errno of the failure.
    int start(job_kind kind, int key, int timeout_ms, const std::function<spawn_request(const run_slot&)>& make);
    // Stops a run, whose end is then never reported.
    void cancel(job_kind kind, int key);
    bool running(job_kind kind, int key) const;
    int running_count(job_kind kind) const;
    // The runs that ended since the last call; one past its time limit is
    // killed now and reported when it has ended.
    std::vector<finished_job> collect(lsp_clock::time_point now);
    // A stop signal that came, or 0.
    int stop_signal() { return kids_.poll_signal(); }

private:
    struct job {
        job_kind kind;
        int key, slot;
        lsp_clock::time_point deadline;
        bool cancelled = false, timed_out = false;
    };
    int find(job_kind kind, int key) const;
    run_slots slots_;
    children kids_;  // after the slots: the children end before their files are closed
    std::map<int, job> jobs_;
    int last_job_ = 0;
};

}  // namespace nerak
