// Ending a run: std::exit, or a jump back into a harness that asked for one.
//
// The jump skips the frames between the fatal condition and the harness
// without running destructors.  That is sound here because what those
// frames own is plain records in the checking heap and the pools (no
// destructors; the next run resets the heap and every table), and the few
// standard-library strings that a fatal path can cross are globals or sit
// in frames that release them before anything can end the run.
#include "common/process_exit.h"

#include <cstdlib>

namespace {

std::jmp_buf* exit_target;  // installed by a harness, used once
int last_exit_code;

}  // namespace

void process_exit(int code) {
    if (std::jmp_buf* target = exit_target) {
        exit_target = nullptr;
        last_exit_code = code;
        std::longjmp(*target, 1);
    }
    std::exit(code);
}

void process_exit_hook(std::jmp_buf* target) { exit_target = target; }

int process_exit_code() { return last_exit_code; }
