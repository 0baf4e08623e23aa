// Options of pass1: the handler that scan_options and the configuration file
// reader call, the letters each source accepts, and the configuration file.
#pragma once
#include <string>
#include <vector>

namespace pass1 {

extern const char pass1_option_letters[];   // command line
extern const char config_option_letters[];  // second character of a used configuration line

// A -o, -a or -s file opened but not yet truncated or written: it waits
// until the source is open, so that a name that is the source itself is
// refused before any byte of it is lost.
struct pending_output {
    int fd;
    bool truncate;   // -o, -sw: emptied once the source is known to differ
    bool replaced;   // a later option of the same kind took its place: closed then
    std::string name;
};

// Where the option being handled comes from, and the files the options opened.
struct option_reading_state {
    bool reading_config;                  // set while configuration lines are handled
    std::vector<pending_output> pending;
};
extern option_reading_state opts;

void reset_options();

// The fixed arguments "~conf~<config file>" and the module number: false
// when they are missing or malformed (exit 169), else they are in the
// settings and argument 1 is emptied.
bool read_fixed_arguments(int argc, char** argv);

int pass1_option(int remaining, char** arg, char letter, const char* prog);

// The output files against the open source (source_handle, or -1 when it
// could not be opened): a regular file that is the source itself ends the
// run with a message and exit 1, untouched; otherwise the -o and -sw files
// are emptied now and the replaced ones closed.
void settle_outputs(int source_handle, const char* source);


}  // namespace pass1
