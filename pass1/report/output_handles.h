// The handles a run writes to.  The -o, -a and -s options open their files
// into these; when the options are read, the run sequence chooses where
// diagnostics, the -E text and the -M list go (one -o file serves the
// first of -M, -E and diagnostics that wants it).  Diagnostics and the end
// of the record file are written from the report layer, so the handles
// live here rather than with the option settings.
#pragma once
#include <cstddef>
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
// open (and no write of the run failed), and closes it.  Gathered record
// bytes are written first.
void end_record_file();

// Record bytes gathered to be written in large pieces: the end of a large
// unit writes a record per external name, and a system call for each was
// most of the cost.  What is gathered is written before every diagnostic
// (flush_record_output from the report layer) and when the records are
// complete, so each handle receives its bytes in the same order, and a
// failing record write stops the run at the same point, as when every
// record is written at once.
void record_output(const char* text, size_t length);
void flush_record_output();

// Closes the files a run opened and left open (a fatal exit ends a run
// without closing them) and forgets every handle.
void reset_output_handles();

}  // namespace pass1
