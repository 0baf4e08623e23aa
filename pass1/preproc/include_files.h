// #include and the search for the file it names.
#pragma once
#include <cstdint>

namespace pass1 {

struct name_entry;

void reset_include_files();
int16_t include_directive(char* argument);  // 2 when a file was opened, else 0
// Opens name in each directory of list in turn: the handle, or -1.
int find_in_dirs(const char* name, name_entry* list);

}  // namespace pass1
