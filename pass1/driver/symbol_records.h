// Intermediate symbol records: the scrambled record file of -s.
#pragma once

struct symbol;
void record_write(char* line);   // scrambles in place and writes to record_handle
void record_symbol(symbol* s);   // writes s's record when it qualifies
