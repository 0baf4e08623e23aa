// Ending a run: std::exit, or a jump back into a harness that asked for one.
//
// The jump skips the frames between the fatal condition and the harness
// without running destructors.  That is sound here: pass1's records are
// plain structs in the checking heap and the pools, which own nothing and
// are reset wholesale by the next run, so the jump skips nothing that
// matters.  The standard-library containers a fatal path could cross (the
// #define parameter list, the #include name) were moved out of those
// frames; what is left (a -D text being split, the text of a predefined
// macro) holds only memory, which the harness would at most leak.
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
