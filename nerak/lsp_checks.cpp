// The language server's pass runs and their findings.  A buffer is checked
// from a copy in the temporary directory (never beside the user's file), by
// a pass1 started in the directory the file is compiled in, so that its
// quoted includes are found as they are for the file itself; the copy's
// name is then read as the file's.  Only the findings of the file itself
// are its diagnostics: a header's are not shown in every file including it.
#include "nerak/lsp_checks.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "nerak/diag_lines.h"
#include "nerak/message_rules.h"
#include "nerak/pass_status.h"
#include "nerak/rule_selection.h"
#include "nerak/source_units.h"

namespace fs = std::filesystem;

namespace nerak {

namespace {

std::string slashed(std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

std::string normal(const std::string& path) { return fs::path(path).lexically_normal().string(); }

// Whether a name pass1 gave (relative to its working directory) is the file
// it was asked to check.
bool names_target(const pass1_target& t, const std::string& name) {
    return !name.empty() && normal(path_from(t.dir, slashed(name))) == normal(t.copy);
}

// What an ignore comment names to silence a rule: its switch, else its id
// when that is a catalogue entry's.
std::string ignore_name_of(const message_rule& rule) {
    if (!rule.switch_name.empty()) return rule.switch_name;
    bool numbered = rule.id.size() > 3 && rule.id.compare(0, 3, "P1-") == 0 &&
                    rule.id.find_first_not_of("0123456789", 3) == std::string::npos;
    return numbered ? rule.id : "";
}

// Whether a finding of rule in the user's file is shown, as nerak's
// command line would show it.
bool wanted(check_setup& setup, const message_rule& rule, const std::string& path) {
    return shown(setup.selection, rule) && setup.filter.judge(rule, shown_path(path), "") == verdict::report;
}

lsp_diagnostic diagnostic_of(const message_rule& rule, int line, int col, bool error, const std::string& message) {
    lsp_diagnostic d;
    d.line = std::max(line, 1);
    d.col = std::max(col, 0);
    d.error = error;
    d.code = rule.id;
    d.message = message;
    d.ignore_name = ignore_name_of(rule);
    return d;
}

void from_channel(check_setup& setup, const pass1_target& t, const channel_record& channel,
                  std::vector<lsp_diagnostic>* out) {
    for (const channel_finding& f : channel.findings) {
        if (!f.printed || f.suppressed || !names_target(t, f.file.empty() ? t.copy : f.file)) continue;
        bool internal = f.kind == "internal";
        message_rule rule = pass1_rule_of(f.msg, f.switch_name, internal);
        if (!wanted(setup, rule, t.path)) continue;
        std::string text = internal ? "internal error: " + f.message() : f.message();
        lsp_diagnostic d = diagnostic_of(rule, f.line, f.col, f.kind != "warning", text);
        if (f.kind == "fatal" || internal) d.ignore_name.clear();
        out->push_back(std::move(d));
    }
}

// The text lines of a run that wrote no channel.
void from_lines(check_setup& setup, const pass1_target& t, const std::string& text,
                std::vector<lsp_diagnostic>* out) {
    for (const diag_line& l : read_pass1_lines(text)) {
        if (l.type != line_type::diagnostic || !names_target(t, l.file.empty() ? t.copy : l.file)) continue;
        message_rule rule = pass1_rule(l.message, l.internal);
        if (wanted(setup, rule, t.path))
            out->push_back(diagnostic_of(rule, l.line, 0, l.level == severity::error, l.message));
    }
}

// Why a run that ended with a fatal error stopped, when that was not in
// the file itself (a header): the first fatal finding elsewhere.
std::string fatal_elsewhere(const pass1_target& t, const channel_record& channel) {
    for (const channel_finding& f : channel.findings) {
        if (f.kind != "fatal") continue;
        if (names_target(t, f.file.empty() ? t.copy : f.file)) return "";
        return "in " + slashed(f.file) + "(" + std::to_string(f.line) + "): " + f.message();
    }
    return "pass1 failed on this file: exit code 1 (a fatal error)";
}

// A name of pass2's records as a file here: absolute, relative to one of
// the workspace's directories, or a bundled header's.
std::string pass2_place(const check_setup& setup, const std::vector<std::string>& dirs, const std::string& name) {
    std::string file = slashed(name);
    if (file.empty()) return "";
    std::vector<std::string> tries;
    if (file[0] == '/') tries.push_back(file);
    else
        for (const std::string& d : dirs) tries.push_back(path_from(d, file));
    if (file.find('/') == std::string::npos)
        for (const std::string& h : setup.header_dirs) tries.push_back(h + "/" + file);
    for (const std::string& p : tries) {
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) return normal(fs::absolute(p, ec).string());
    }
    return "";
}

}  // namespace

spawn_request pass1_request(const check_setup& setup, const pass1_target& t, const run_slot& slot) {
    spawn_request r{setup.pass1,
                    {"~conf~" + setup.config, std::to_string(t.module), t.copy, "-Z", "-J" + slot.channel_path},
                    t.dir, slot.out_fd, slot.err_fd};
    if (t.records) r.args.push_back("-sa" + slot.record_path);
    // The extended checks nerak turns on, as a command-line run has them.
    for (const std::string& f : default_switch_flags()) r.args.push_back(f);
    r.args.insert(r.args.end(), t.flags.begin(), t.flags.end());
    for (const std::string& f : setup.opts.pass1_flags) r.args.push_back(anchored(f));
    if (!limit_given(setup.opts.pass1_flags, 'e')) r.args.push_back("-e0");
    if (!limit_given(setup.opts.pass1_flags, 'w')) r.args.push_back("-w0");
    return r;
}

spawn_request pass2_request(const check_setup& setup, const std::string& record_file, const run_slot& slot) {
    return {setup.pass2,
            pass2_args(setup.config, record_file, slot.channel_path, setup.opts.pass2_flags, setup.opts.static_check),
            "", slot.out_fd, slot.err_fd};
}

lsp_diagnostic run_problem(const std::string& text) {
    lsp_diagnostic d;
    d.error = true;
    d.code = "nerak";
    d.message = text;
    return d;
}

std::vector<lsp_diagnostic> pass1_diagnostics(check_setup& setup, const pass1_target& t, int status,
                                              const std::string& out, const channel_record& channel) {
    std::vector<lsp_diagnostic> found;
    if (channel.present) from_channel(setup, t, channel, &found);
    else from_lines(setup, t, out, &found);
    if (WIFEXITED(status) && records_complete(WEXITSTATUS(status))) return found;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 1 && channel.present) {
        std::string why = fatal_elsewhere(t, channel);
        if (!why.empty()) found.push_back(run_problem(why));
        return found;
    }
    found.push_back(run_problem("pass1 failed on this file: " + exit_text(status)));
    return found;
}

std::map<std::string, std::vector<lsp_diagnostic>> pass2_diagnostics(check_setup& setup,
                                                                       const std::vector<std::string>& dirs,
                                                                       const std::string& out,
                                                                       const channel_record& channel) {
    std::map<std::string, std::vector<lsp_diagnostic>> by_file;
    std::set<std::string> reported;  // pass2 repeats a finding for each library module with the name
    auto add = [&](const message_rule& rule, const std::string& name, int line, bool error,
                   const std::string& text) {
        std::string path = pass2_place(setup, dirs, name);
        if (path.empty() || !reported.insert(rule.id + '\n' + text).second || !wanted(setup, rule, path)) return;
        lsp_diagnostic d = diagnostic_of(rule, line, 0, error, text);
        d.ignore_name.clear();  // an ignore comment is read by pass1 only
        by_file[path].push_back(std::move(d));
    };
    if (channel.present) {
        for (const channel_finding& f : channel.findings)
            if (f.printed) add(pass2_rule_of(f.msg), f.file, f.line, f.kind != "warning", f.text);
        return by_file;
    }
    for (const diag_line& l : read_pass2_lines(out)) {
        if (l.type != line_type::diagnostic) continue;
        pass2_finding f = pass2_rule(l.message);
        add(f.rule, f.file, f.line, l.level == severity::error, l.message);
    }
    return by_file;
}

int check_runner::find(job_kind kind, int key) const {
    for (auto& [id, j] : jobs_)
        if (j.kind == kind && j.key == key && !j.cancelled) return id;
    return 0;
}

int check_runner::start(job_kind kind, int key, int timeout_ms,
                        const std::function<spawn_request(const run_slot&)>& make) {
    cancel(kind, key);
    int slot = slots_.take();
    int id = ++last_job_;
    if (int err = kids_.start(id, make(slots_[slot]))) {
        slots_.give_back(slot);
        return err;
    }
    jobs_[id] = job{kind, key, slot, lsp_clock::now() + std::chrono::milliseconds(timeout_ms)};
    return 0;
}

void check_runner::cancel(job_kind kind, int key) {
    if (int id = find(kind, key)) {
        kids_.kill_job(id);
        jobs_[id].cancelled = true;
    }
}

bool check_runner::running(job_kind kind, int key) const { return find(kind, key) != 0; }

int check_runner::running_count(job_kind kind) const {
    int n = 0;
    for (auto& [id, j] : jobs_) n += j.kind == kind && !j.cancelled;
    return n;
}

std::vector<finished_job> check_runner::collect(lsp_clock::time_point now) {
    std::vector<finished_job> done;
    std::vector<child_end> ends;
    kids_.collect(&ends);
    for (const child_end& e : ends) {
        auto it = jobs_.find(e.job);
        if (it == jobs_.end()) continue;
        job j = it->second;
        jobs_.erase(it);
        if (!j.cancelled)
            done.push_back({j.kind, j.key, e.status, j.timed_out, slots_.output(j.slot), slots_.records(j.slot),
                            read_channel(slots_.channel(j.slot))});
        // A long session must not fill the temporary directory: each run's
        // channel file goes, and the slot's record file starts again.
        ::unlink(slots_[j.slot].channel_path.c_str());
        int records = ::open(slots_[j.slot].record_path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (records >= 0) ::close(records);
        slots_.give_back(j.slot);
    }
    for (auto& [id, j] : jobs_) {
        if (j.cancelled || j.timed_out || now < j.deadline) continue;
        kids_.kill_job(id);
        j.timed_out = true;
    }
    return done;
}

}  // namespace nerak
