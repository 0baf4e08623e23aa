// Intermediate symbol records: the scrambled record file of -s.
#pragma once

namespace pass1 {

struct symbol;
// Scrambles the line in place (all but its last byte, the LF) and writes it
// to record_handle; nothing when record_handle is 0.  The end-of-module line
// "\r\n" is written as it is and starts the mask stream again at position 0.
void record_write(char* line);
// A file-scope object without storage class is marked defined (0x20); then a
// record "%s,%hd:%s,%hd,%ld,%ld,%ld\n" is written for a symbol of storage
// code 20, 34 or 38 that is defined, used or assigned.
void record_symbol(symbol* s);
void reset_record_position();    // next scrambled byte uses position 0 (tests)

}  // namespace pass1
