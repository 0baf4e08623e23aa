// Ctrl-C and Ctrl-\ (in place of DOS's Ctrl-Break) only set `interrupted`;
// the run polls it.  The previous handlers are restored at exit.
#include "pass1/driver/break_handler.h"

#include <csignal>
#include <cstdlib>

namespace pass1 {

volatile uint8_t interrupted;

namespace {

struct sigaction saved_int, saved_quit;
// The handlers found at the first installation are the ones to restore; a
// harness that runs pass1 many times in one process installs again each run.
bool installed;

void on_break(int) { interrupted = 1; }

void restore_break_handlers() {
    sigaction(SIGINT, &saved_int, nullptr);
    sigaction(SIGQUIT, &saved_quit, nullptr);
}

}  // namespace

void install_break_handlers() {
    struct sigaction action = {};
    action.sa_handler = on_break;
    // Reads in progress go on: the break is seen at the next poll, not as a
    // failed read of the source.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    if (installed) {
        sigaction(SIGINT, &action, nullptr);
        sigaction(SIGQUIT, &action, nullptr);
        return;
    }
    installed = true;
    sigaction(SIGINT, &action, &saved_int);
    sigaction(SIGQUIT, &action, &saved_quit);
    std::atexit(restore_break_handlers);
}

void reset_break_flag() { interrupted = 0; }

}  // namespace pass1
