// Reading record files: the one the pass1 runs of a program filled and the
// library record files of the same format.
#pragma once
#include <cstdint>

namespace pass2 {

// Opens an existing file for reading (DOS name); -1 when it does not open
// (a directory does not open either).
int open_input(const char* name);

// Reads a record file to its end.  library_mark is 0 or gf_library (ORed
// into every record's flags); file_name is the name the file was opened
// under.  Header and prototype lines go to proto_stream as selected; symbol
// records are merged into the global table; end-of-module lines are counted.
void read_records(int handle, uint16_t library_mark, const char* file_name);

// Forgets the line buffer (its heap block), for a run that starts afresh.
void reset_record_files();

}  // namespace pass2
