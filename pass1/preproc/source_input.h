// Source input: the include stack, logical lines in main_buffer, the list of
// files read, and the position (file, line, file kind) that diagnostics report.
#pragma once
#include <cstdint>

struct name_entry {
    name_entry* next_entry;
    char* text;
};

extern name_entry* current_file;  // file being read; null or empty text before one is open
extern int16_t line_count;        // physical lines read so far from the current file
extern int16_t token_line;        // line reported by diagnostics at the current line
extern int16_t file_kind;         // 0 main / other, 1 .h found locally or by -I, 2 .h by config -I
extern uint8_t end_of_input;

extern name_entry* included_files;       // every file opened, main source first
extern name_entry* include_dirs;         // -I on the command line
extern name_entry* config_include_dirs;  // -I from the configuration file

void source_input_init();  // include stack, macro hash table, first macro string block
name_entry* add_name(name_entry** list, const char* text);
void push_source(int handle, name_entry* entry, int kind);
void next_line();
