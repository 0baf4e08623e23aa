// The run sequence of pass1 as a function, so that main() and the fuzz
// target share it.
#pragma once

namespace pass1 {

// One run of pass1 over the arguments main() receives; returns the exit
// code of a run that ends normally (fatal conditions end it through
// process_exit, which throws run_end).  argv's entries may be rearranged
// and changed.
int pass1_main(int argc, char** argv);

}  // namespace pass1
