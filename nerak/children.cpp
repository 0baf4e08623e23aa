// Starting and collecting the pass processes.
#include "nerak/children.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>

extern char** environ;

namespace nerak {

namespace {

// Every signal whose default action ends the process and that can be
// caught, but for SIGPIPE and SIGXFSZ (ignored: they show as write errors)
// and the faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS),
// which a program cannot go on from.  The real-time signals are added at
// run time.
constexpr int stop_signals[] = {SIGINT,  SIGTERM,   SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2,  SIGALRM,
                                SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSTKFLT};
constexpr int grace_ms = 2000;

void on_child(int) {}

bool ignored(int sig) {
    struct sigaction sa;
    return sigaction(sig, nullptr, &sa) == 0 && sa.sa_handler == SIG_IGN;
}

// The stop signals and SIGCHLD, blocked from now on: waited for in the
// first set, set back to their defaults in the children in the second.
void hold_signals(sigset_t* waited, sigset_t* defaults) {
    sigemptyset(waited);
    sigemptyset(defaults);
    std::vector<int> stops(std::begin(stop_signals), std::end(stop_signals));
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; sig++) stops.push_back(sig);
    // A stop signal that was ignored when nerak started (a background job
    // of a script) stays ignored, in nerak and in its children.
    for (int sig : stops) {
        if (ignored(sig)) continue;
        sigaddset(waited, sig);
        sigaddset(defaults, sig);
    }
    // SIGCHLD gets a handler so that it is kept pending, never discarded.
    struct sigaction sa = {};
    sa.sa_handler = on_child;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGCHLD, &sa, nullptr);
    sigaddset(waited, SIGCHLD);
    sigaddset(defaults, SIGCHLD);
    // A closed output or a file size limit shows as a write error here;
    // the passes keep the default actions.
    signal(SIGPIPE, SIG_IGN);
    signal(SIGXFSZ, SIG_IGN);
    sigaddset(defaults, SIGPIPE);
    sigaddset(defaults, SIGXFSZ);
    sigprocmask(SIG_BLOCK, waited, nullptr);
}

}  // namespace

void hold_stop_signals() {
    sigset_t waited, defaults;
    hold_signals(&waited, &defaults);
}

children::children() { hold_signals(&waited_, &defaults_); }

// The signals stay blocked: the run is ending, and a stop signal that came
// late must not end nerak before its temporary files are gone.
children::~children() {
    if (!pids_.empty()) stop_all();
}

int children::start(int job, const spawn_request& r) {
    posix_spawn_file_actions_t fa;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&fa);
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&fa, r.out_fd, 1);
    posix_spawn_file_actions_adddup2(&fa, r.err_fd, 2);
    if (!r.dir.empty()) posix_spawn_file_actions_addchdir_np(&fa, r.dir.c_str());
    sigset_t empty;
    sigemptyset(&empty);
    posix_spawnattr_setsigmask(&attr, &empty);
    posix_spawnattr_setsigdefault(&attr, &defaults_);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(r.program.c_str()));
    for (auto& a : r.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int err = posix_spawn(&pid, r.program.c_str(), &fa, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&attr);
    if (err == 0) pids_[pid] = job;
    return err;
}

bool children::reap(std::vector<child_end>* ends) {
    bool any = false;
    for (;;) {
        int status = 0;
        pid_t pid = waitpid(-1, &status, WNOHANG);
        if (pid <= 0) break;
        auto it = pids_.find(pid);
        if (it == pids_.end()) continue;
        if (ends) ends->push_back({it->second, status});
        pids_.erase(it);
        any = true;
    }
    return any;
}

int children::poll_signal() {
    struct timespec zero = {0, 0};
    for (;;) {
        int sig = sigtimedwait(&waited_, nullptr, &zero);
        if (sig < 0) return 0;
        if (sig != SIGCHLD) return sig;
    }
}

int children::wait(std::vector<child_end>* ends) {
    if (reap(ends)) return poll_signal();
    for (;;) {
        if (pids_.empty()) return poll_signal();
        // A child that ended since the reap left SIGCHLD pending, so this
        // returns at once.  Linux hands out the lowest pending number first,
        // so a stop signal that came too is returned before SIGCHLD (and on
        // a system that does not, it is seen at the next wait).
        int sig = sigwaitinfo(&waited_, nullptr);
        if (sig > 0 && sig != SIGCHLD) return sig;
        if (reap(ends)) return 0;
    }
}

void children::kill_job(int job) {
    for (auto& [pid, j] : pids_)
        if (j == job) kill(pid, SIGKILL);
}

void children::stop_all() {
    for (auto& [pid, job] : pids_) kill(pid, SIGINT);
    struct timespec step = {0, 20 * 1000 * 1000};
    for (int waited = 0; !pids_.empty() && waited < grace_ms; waited += 20) {
        reap(nullptr);
        if (pids_.empty()) break;
        sigset_t chld;
        sigemptyset(&chld);
        sigaddset(&chld, SIGCHLD);
        sigtimedwait(&chld, nullptr, &step);
    }
    for (auto& [pid, job] : pids_) kill(pid, SIGKILL);
    for (auto& [pid, job] : pids_) {
        int status;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    pids_.clear();
}

}  // namespace nerak
