// The run of nerak: read the command line, find the files and the passes,
// run pass1 on every file in parallel, then pass2 on their records.
#pragma once

namespace nerak {

int run_nerak(int argc, char** argv);

}  // namespace nerak
