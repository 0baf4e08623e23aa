// Writing nerak's standard output and error.  A failed write of the
// findings ends the run with exit_failed (quietly when the reader has gone,
// as for "nerak ... | head").
#pragma once
#include <string>

namespace nerak {

void write_out(const std::string& bytes);
void write_err(const std::string& bytes);

}  // namespace nerak
