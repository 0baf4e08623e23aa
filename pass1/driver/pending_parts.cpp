// Placeholders for entry points whose owners are still being written.  Each
// owner deletes its placeholder here when it lands; this file then goes away.
#include <cstring>

#include "pass1/decl/external_defs.h"
#include "pass1/decl/scope_checks.h"
#include "pass1/decl/symbols.h"
#include "pass1/decl/typedef_names.h"
#include "pass1/driver/memory_stats.h"
#include "pass1/driver/symbol_records.h"
#include "pass1/expr/call_checks.h"
#include "pass1/preproc/lexer.h"
#include "pass1/preproc/macro_expand.h"
#include "pass1/preproc/macros.h"
#include "pass1/preproc/preprocessed_output.h"
#include "pass1/preproc/source_input.h"

// preproc (source input)
line_buffer main_buffer;  // the lexer reads it; source input owns it
name_entry* included_files;
name_entry* include_dirs;
name_entry* config_include_dirs;
void source_input_init() {}
name_entry* add_name(name_entry** list, const char* text) {
    while (*list) {
        if (std::strcmp((*list)->text, text) == 0) return *list;
        list = &(*list)->next_entry;
    }
    *list = new name_entry{nullptr, strdup(text)};
    return *list;
}
void push_source(int, name_entry* entry, int kind) { current_file = entry; file_kind = kind; }
void next_line() { end_of_input = 1; }
// preproc (macros, output)
void define_option(const char*) {}
void undefine_option(const char*) {}
void define_special_macros() {}
void write_dependencies() {}
// declarations, expressions (later)
void final_static_checks(symbol*) {}
void register_standard_typedefs() {}
void add_standard_typedef(const char*) {}
void add_special_function(int, const char*) {}
// records and memory statistics
