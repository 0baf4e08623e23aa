// The configuration file the passes are given.  Two may apply: the bundled
// one (nerakstd.cfg, naming the bundled headers and library records; beside
// nerak when installed, beside pass1 in the build tree) and the user's
// (--config FILE, else nerak.cfg), searched as pass1 searches it: as named,
// then in $HOME, then in $NERAK.  A pass reads one file, so when both are
// there the passes get a joined copy in the temporary directory: the
// bundled lines first, so that the user's override them (-I- and -l- drop
// the bundled headers and records).
#pragma once
#include <string>
#include <vector>

#include "nerak/command_line.h"
#include "nerak/temp_dir.h"

namespace nerak {

// The user's configuration file, or an empty string; a --config file that
// is nowhere is reported and ends the run.
std::string find_user_config(const command_options& opts);

// The bundled configuration beside nerak or beside pass1, or empty.
std::string find_bundled_config(const std::string& pass1_path);

// The include directories (-I lines) of the bundled configuration, absolute.
std::vector<std::string> bundled_include_dirs(const std::string& bundled);

// The name to put after "~conf~" (empty: none).
std::string passes_config(const std::string& bundled, const std::string& user, const temp_dir& tmp);

}  // namespace nerak
