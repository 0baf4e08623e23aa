// Options of pass1: the handler that scan_options and the configuration file
// reader call, the letters each source accepts, and the configuration file.
#pragma once

namespace pass1 {

extern const char pass1_option_letters[];   // command line
extern const char config_option_letters[];  // second character of a used configuration line

// Where the option being handled comes from.
struct option_reading_state {
    bool reading_config;                  // set while configuration lines are handled
};
extern option_reading_state opts;

void reset_options();

// The fixed arguments "~conf~<config file>" and the module number: false
// when they are missing or malformed (exit 169), else they are in the
// settings and argument 1 is emptied.
bool read_fixed_arguments(int argc, char** argv);

int pass1_option(int remaining, char** arg, char letter, const char* prog);


}  // namespace pass1
