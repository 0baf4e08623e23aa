// #include and the search for the file it names.
#pragma once
#include <cstdint>

namespace pass1 {

struct name_entry;

void reset_include_files();
int16_t include_directive(char* argument);  // 2 when a file was opened, else 0
// Opens name in each directory of list in turn: the handle, or -1 when no
// directory has it, or -2 when one has a file of that name that could not
// be opened (no descriptor left, no permission; a name that is not there
// or too long to be is none): the search stops there,
// with the path tried in src.path_buffer and the reason in errno.
int find_in_dirs(const char* name, name_entry* list);

}  // namespace pass1
