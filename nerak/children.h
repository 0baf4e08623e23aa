// The pass processes of a run: started with posix_spawn (never through a
// shell, so no name is ever parsed), their ends collected, and all of them
// stopped when the run is interrupted or ends early.
//
// The stop signals (every catchable signal that would end nerak: INT, TERM,
// HUP, QUIT, USR1, USR2, ALRM, XCPU, ...) and SIGCHLD are blocked for the
// whole run and taken synchronously with sigtimedwait, so no handler runs
// asynchronously, a signal is never lost between two checks, and none ends
// nerak with its children running or its temporary directory in place.
// Children start with the signals nerak handles back at their defaults.
#pragma once
#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace nerak {

struct spawn_request {
    std::string program;
    std::vector<std::string> args;  // argv[1...]
    std::string dir;                // working directory; empty: nerak's
    int out_fd, err_fd;             // standard output and error; input is /dev/null
};

struct child_end {
    int job;
    int status;  // as waitpid gives it
};

// Blocks the stop signals (as a children object does), before anything is
// made that a signal must not leave behind.
void hold_stop_signals();

class children {
public:
    children();   // blocks the signals
    ~children();  // stops and collects any child still running
    children(const children&) = delete;
    children& operator=(const children&) = delete;

    // Starts a child for job; 0, or the errno of the failure.
    int start(int job, const spawn_request& request);
    int running() const { return int(pids_.size()); }

    // Waits until at least one child has ended (appended to ends) or a stop
    // signal came; returns that signal, or 0.
    int wait(std::vector<child_end>* ends);
    // Checks for a stop signal without waiting; returns it, or 0.
    int poll_signal();
    // Collects the children that have ended, without waiting; true when any.
    bool collect(std::vector<child_end>* ends) { return reap(ends); }
    // Kills the child of job at once; it is collected like any other.
    void kill_job(int job);

    // Sends SIGINT to every child, gives them a moment to end, then kills
    // the rest, and collects them all.
    void stop_all();

private:
    bool reap(std::vector<child_end>* ends);
    std::map<pid_t, int> pids_;
    sigset_t waited_;       // stop signals and SIGCHLD
    sigset_t defaults_;     // set back to default in the children
};

}  // namespace nerak
