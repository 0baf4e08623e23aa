// Writing nerak's standard output and error.  A failed write of the
// findings ends the run with exit_failed (quietly when the reader has gone,
// as for "nerak ... | head").
#pragma once
#include <string>

namespace nerak {

void write_out(const std::string& bytes);
void write_err(const std::string& bytes);

// text with each control character but tab (a byte below 0x20, and 0x7F)
// written as \xHH: a name or message that came from a file never reaches
// the terminal as a command.
std::string escape_controls(const std::string& text);

}  // namespace nerak
