// pass2's options: the command-line handler and the configuration file.
#pragma once

namespace pass2 {

// Letters the scanner hands to the handler; T (the should-be-static check)
// is this implementation's own addition.
extern const char option_letters[];

// Option handler for scan_options: returns the arguments consumed.
int pass2_option(int remaining, char** arg, char letter, const char* prog);

// Reads the configuration file (as given, then in $NERAK, then in $HOME):
// its -l lines become lib_files, -wlib and -w-lib lines set the library
// hiding warning.  A file that is not found is no error.
void read_config_file(const char* name);

// Opens the -p file (or standard output) once the options are read.
void open_proto_stream();

// The output files against the program's record file (input, or -1 when it
// did not open): one that is the same regular file ends the run with a
// message and exit 1, untouched; else the -o and -p files are emptied now.
void settle_outputs(int input, const char* name);
// A library record file that is one of the outputs (already written to, or
// emptied) ends the run with a message and exit 1.
void refuse_output_library(int input, const char* name);

}  // namespace pass2
