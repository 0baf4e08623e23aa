// The configuration file of pass1.
#pragma once

namespace pass1 {

// Searches the configuration file (as given, then joined to $HOME, then to
// $NERAK) and hands each option line to pass1_option.  No file: silently nothing.
void read_config_file(const char* name);

}  // namespace pass1
