// Where a pass finds a configuration file beyond the places it searches by
// name ($HOME, $NERAK), and how a relocatable configuration names its files.
// The bundled configuration lies beside the programs and names the bundled
// headers and library records relative to its own directory, so an
// installed tree still works after it is moved; it says so with its marker
// line.  A configuration without the marker keeps the usual meaning of a
// relative path: relative to the working directory.
#pragma once
#include <string>

// The marker line (a comment to the passes' option reader).
inline constexpr char relocatable_config_marker[] = "# nerak: paths relative to this file";

// The directory of the running program (from /proc/self/exe), or "".
std::string executable_directory();

// For a bare file name (no directory part), the file of that name beside the
// running program when it exists; else "".
std::string config_beside_program(const char* name);

// True when the line (without its line end) is the marker line.
bool is_relocatable_marker(const char* line);

// A path value read from a relocatable configuration at config_path: a
// relative one is joined to the configuration's directory.
std::string relocate_config_path(const std::string& config_path, const char* value);
