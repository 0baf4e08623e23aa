// The one way the programs' fatal conditions end a run.
//
// process_exit(code) is std::exit(code) for the programs themselves.  A
// harness that runs pass1 many times inside one process (the fuzz target)
// installs a jump target first; process_exit then longjmps there instead,
// and the harness reads the code with process_exit_code().
#pragma once
#include <csetjmp>

[[noreturn]] void process_exit(int code);

// Installs the jump target for the next process_exit (null removes it).  A
// target serves one exit: process_exit removes it before jumping, so a
// target whose frame has gone can never be jumped to.
void process_exit_hook(std::jmp_buf* target);

// The code of the last process_exit that jumped to a target.
int process_exit_code();
