// The handles a run writes to.  The -o, -a and -s options open their files
// into these; when the options are read, the run sequence chooses where
// diagnostics, the -E text and the -M list go (one -o file serves the
// first of -M, -E and diagnostics that wants it).  Diagnostics and the end
// of the record file are written from the report layer, so the handles
// live here rather than with the option settings.
#pragma once
#include <cstdint>

namespace pass1 {

struct output_handles {
    int16_t diagnostics;   // 0 before one is chosen: standard error
    int16_t preprocessed;  // -E text
    int16_t deps;          // -M list, 0 meaning handle 1
    int16_t records;       // -s record file, 0 when none or closed
    int16_t opened_file;   // the -o/-a file, 0 when none or closed
};
extern output_handles outputs;

// Writes the end-of-module line "\r\n" to the record file, when one is
// open (and no write of the run failed), and closes it.
void end_record_file();

// Whether handle reads a regular file that is one of the run's open
// outputs (the -o/-a file or the record file).
bool is_open_output(int handle);

// Closes the files a run opened and left open (a fatal exit ends a run
// without closing them) and forgets every handle.
void reset_output_handles();

}  // namespace pass1
