// Source input: include stack, block reads, logical lines and position state.
#include "pass1/preproc/source_input.h"

name_entry* current_file;
int16_t line_count;
int16_t token_line;
int16_t file_kind;
uint8_t end_of_input;
